// The short warning toast: a window with one line low on the screen that fades out in 3.5 s
// and then leaves its host. It takes no touch.
#pragma once

#include "Layer.h"
#include "Types.h"

#include <string>

// Owned by its host while shown; it removes itself once faded.
class KeikokuLayer : public engine::Layer {
public:
    // Always hands back the (autoreleased) toast; empty when the set-up failed. An empty
    // message shows the window alone.
    static KeikokuLayer* create(const std::string& message);
    // False when the engine's layer set-up fails.
    virtual bool initWithMessage(const std::string& message);
    ~KeikokuLayer() override;

    // What a toast and the title's notice tell when a save could not be read or written, in the
    // device's language: never a shortage, which is a refusal.
    static const char* fnc_saveFailedText();

    // Window and label, each fading out over 3.5 s.
    void fnc_SetLayout(const std::string& message);

protected:
    KeikokuLayer() = default;

private:
    engine::Size visibleSize;
};
