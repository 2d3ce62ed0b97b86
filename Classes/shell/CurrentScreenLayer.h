// The screen now showing: child 1 of the running scene, the one place every lifecycle handler,
// bar and dialog reaches another screen through.
#pragma once

#include <string>

namespace engine {
class Layer;
class Node;
}  // namespace engine

// Child 1 of the running scene, whatever its name. Null when the running scene has fewer than
// two children or there is none.
engine::Node* CurrentScreenLayer();
// The screen now showing when it is `screenName`: the running scene has at least two children
// and child 1 carries that name. Null otherwise (also during a transition).
engine::Layer* CurrentScreenLayer(const std::string& screenName);
