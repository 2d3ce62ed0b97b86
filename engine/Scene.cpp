// Scenes and their default camera.
#include "Scene.h"

#include "Director.h"

namespace engine {

// Initialization runs before autorelease, so a scene whose init fails can be deleted directly,
// with no pool left holding it.
Scene* Scene::create() {
    Scene* s = new Scene();
    if (!s->init()) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    // Added during init, before callers get the scene, so the camera takes child index 0.
    addChild(Camera::create(), 0);
    return true;
}

Camera* Camera::create() {
    Camera* c = new Camera();
    c->init();
    c->autorelease();
    return c;
}

}  // namespace engine
