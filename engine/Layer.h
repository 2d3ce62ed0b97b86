// A full-screen container node: content size = visible size, anchor (0.5, 0.5), ignore-anchor on.
// It also carries the one forwarding keyboard listener that "enable key handling" installs.
#pragma once

#include "Node.h"

namespace engine {

class EventListenerKeyboard;

class Layer : public Node {
public:
    static Layer* create();
    // Fails when a test has armed Layer::failNextInits.
    bool init() override;
    std::string getDescription() const override { return "Layer"; }

    // Registers at most one keyboard listener that forwards to the two handlers below.
    // Cleanup unregisters it like any listener; enabling again installs a fresh one.
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const;
    // Key codes are the engine's: 6 is the device back key (Escape on the desktop).
    virtual void onKeyPressed(int keyCode);
    virtual void onKeyReleased(int keyCode);

    // Test hook: the next n Layer::init calls return false.
    static void failNextInits(int n);
    ~Layer() override;

protected:
    Layer() = default;

private:
    EventListenerKeyboard* m_keyListener = nullptr;  // one reference, kept while enabled
};

// The engine's key codes that matter to the game.
enum KeyCode : int { KEY_BACK = 6 };

}  // namespace engine
