// The login and idle bonus check, beside the notice dialog it ends with.
#pragma once

namespace engine {
class Node;
}  // namespace engine

namespace BonusNotice {

// The check shared by the three hosts (foreground, title, main screen): grants the bonuses,
// stores the leave time and adds the notice dialog to `host` at `z`, centred in the visible
// width and height given.
void fnc_bonusCheck(engine::Node* host, float visibleWidth, float visibleHeight, int z);

}  // namespace BonusNotice
