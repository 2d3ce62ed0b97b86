// The warning toast and its fade.
#include "KeikokuLayer.h"

#include "Device.h"
#include "ScreenTeardown.h"

#include "Action.h"
#include "Director.h"
#include "Label.h"
#include "Sprite.h"

#include <new>

using namespace engine;

namespace {

// Shows a message over a window image, fades both out and then removes the toast. fnc_SetLayout
// builds the two children and starts a fade on each, plus a plain delay of the same length on the
// layer itself. fnc_saveFailedText only supplies a message for callers and changes no toast.
constexpr int kTagWindow = 1;
constexpr int kTagMessage = 2;
// Shared by the children's fades and the layer's delay; with a shorter delay the layer would leave
// before its children had faded.
const float kFadeSeconds = 3.5f;

// Builds a new sequence for each call, because a running action belongs to a single node and the
// window and the label each need their own.
Action* fadeAndGo() { return Sequence::create(FadeOut::create(kFadeSeconds), RemoveSelf::create()); }

}  // namespace

KeikokuLayer* KeikokuLayer::create(const std::string& message) {
    auto* layer = new (std::nothrow) KeikokuLayer();
    if (layer == nullptr) return nullptr;
    layer->initWithMessage(message);
    layer->autorelease();
    return layer;
}

const char* KeikokuLayer::fnc_saveFailedText() {
    return Device::isJapaneseDevice() ? "セーブデータを読み書きできません。" : "The saved game cannot be read or written .";
}

bool KeikokuLayer::initWithMessage(const std::string& message) {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    fnc_SetLayout(message);
    return true;
}

KeikokuLayer::~KeikokuLayer() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allBeforeChildren);
}

void KeikokuLayer::fnc_SetLayout(const std::string& message) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    // Without its image the window is skipped, and the message still appears and fades.
    if (Sprite* window = Sprite::create("res/Util/err_window.png")) {
        window->setPosition(w / 2, h - 580);
        window->setTag(kTagWindow);
        addChild(window, 0);
        window->runAction(fadeAndGo());
    }

    Label* label = Label::createWithTTF("", "fonts/HiraginoKakuGoStdNW3.otf", 20, Size(390, 40), TextHAlignment::LEFT,
                                        TextVAlignment::CENTER);
    label->setColor(Color3B::WHITE);
    // The 390-wide box centred on 265 starts the text at x = 70, whatever the visible width; only
    // the height follows the screen.
    label->setPosition(265, h - 585);
    label->setTag(kTagMessage);
    label->setString(message);
    addChild(label, 1);
    label->runAction(fadeAndGo());

    // The emptied toast would otherwise stay in its host until the host goes; started after the
    // children's fades, it steps after them and leaves in the same frame.
    runAction(Sequence::create(DelayTime::create(kFadeSeconds), RemoveSelf::create()));
}
