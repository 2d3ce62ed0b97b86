// The game's shared static helpers: preferences as decimal text, the sound switch, gold
// arithmetic on four base-10000 parts, the next login-bonus moment and the bonus check.
#pragma once

#include <string>

namespace engine {
class Layer;
class Node;
class Sprite;
}  // namespace engine

class UtilClass {
public:
    UtilClass() = delete;

    // Mode 0: the decimal text stored under key ("0" when never written); other modes "".
    static std::string fnc_get_pref(int mode, const std::string& key);
    // Mode 0: stores the decimal text as an integer under key; other modes do nothing.
    static void fnc_set_pref(int mode, const std::string& key, const std::string& value);
    // Flips "pref_sound" and returns the value now stored (1 off, 0 on). Touches no audio.
    static int fnc_sound_setting();
    // Gives the sprite the image at path through the texture cache, rect = the whole image.
    static void Fnc_Sprite_replace(engine::Sprite* sprite, const std::string& path);
    static void fnc_showJisseki();
    // Mode 1 adds, any other mode subtracts. False when a subtraction was refused (gold short),
    // when the amount is negative, or when the write did not commit; nothing is written then.
    static bool fnc_gold(int amount, int mode);
    // Stores the next local 12:00 or 00:00 in the six "pref_next_" keys.
    static void fnc_set_login_bornaus();
    // The login and idle bonus check of a return to the foreground: the notice goes onto the
    // screen now showing at z 100 (skipped when no screen layer shows).
    static void fnc_timechk();
    // The check itself, shared by the three hosts (foreground, title, main screen): grants the
    // bonuses, stores the leave time and adds the notice dialog to `host` at `z`, centred in `visible`.
    static void fnc_bonusCheck(engine::Node* host, float visibleWidth, float visibleHeight, int z);

    // True when "pref_sound" reads "0"; every music start and effect asks this.
    static bool isSoundOn();
    // The screen now showing when it is `screenName`: the running scene has at least two
    // children and child 1 carries that name. Null otherwise (also during a transition).
    static engine::Layer* currentScreenLayer(const std::string& screenName);
};
