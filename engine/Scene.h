// A scene: the root of one screen. It starts with one child, its default camera, so the game's
// screen layer added by createScene is child 1.
#pragma once

#include "Node.h"

namespace engine {

class Scene : public Node {
public:
    // A scene the size of the visible area with its camera (z 0, tag -1, no name) as child 0.
    static Scene* create();
    bool init() override;
    std::string getDescription() const override { return "Scene"; }

protected:
    Scene() = default;
};

// The camera node every scene holds at index 0; it draws nothing.
class Camera : public Node {
public:
    static Camera* create();
    std::string getDescription() const override { return "Camera"; }

protected:
    Camera() = default;
};

}  // namespace engine
