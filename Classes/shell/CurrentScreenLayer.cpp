// The screen now showing, found through the running scene.
#include "CurrentScreenLayer.h"

#include "Director.h"
#include "Layer.h"
#include "Scene.h"

using namespace engine;

Node* CurrentScreenLayer() {
    Scene* scene = Director::getInstance()->getRunningScene();
    // Index 1 exists only from two children up; a scene holding just child 0 gives null.
    if (scene == nullptr || scene->getChildrenCount() < 2) return nullptr;
    return scene->getChildAt(1);
}

Layer* CurrentScreenLayer(const std::string& screenName) {
    Node* child = CurrentScreenLayer();
    if (child == nullptr || child->getName() != screenName) return nullptr;
    // A child of the right name that is not a Layer also comes back null.
    return dynamic_cast<Layer*>(child);
}
