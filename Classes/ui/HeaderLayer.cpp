// The header bar and its back button.
#include "HeaderLayer.h"

#include "CurrentScreenLayer.h"
#include "Device.h"
#include "ScreenSwitch.h"
#include "ScreenTeardown.h"

#include "Director.h"
#include "Label.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Sprite.h"

#include <iterator>
#include <new>
#include <optional>

using namespace engine;

namespace {

// Builds the title bar and serves its back button from one table indexed by the header type.
// initWithType stores the type and has fnc_SetLayout draw the bar; a later press reaches
// fnc_PushBtn, which looks the stored type up again to find the screen to leave for. Both lookups
// go through headerKind, so an unknown type gets an empty title and a button that leads nowhere.
constexpr int kTagBg = 1;
constexpr int kTagMenu = 2;
constexpr int kTagTitle = 3;
// Travels from the menu item through its callback to fnc_PushBtn, which acts on this tag alone.
constexpr int kTagBtnBack = 8;

struct HeaderKind {
    const char* title;
    ScreenTarget back;
};

// Indexed by the header type.
const HeaderKind kHeaderKinds[] = {
    {"Unit", ScreenTarget::mainScene},       {"Status", ScreenTarget::unitScene},
    {"Collection", ScreenTarget::mainScene}, {"Achivment", ScreenTarget::mainScene},
    {"Extra", ScreenTarget::topScene},       {"Extra", ScreenTarget::modeSelectScene},
};

// Keeps the index inside the table: 5 is the last valid type, while -1 and 6 give no value. Types
// 4 and 5 share a title and differ only in the back target.
std::optional<HeaderKind> headerKind(int type) {
    if (type < 0 || type >= static_cast<int>(std::size(kHeaderKinds))) return std::nullopt;
    return kHeaderKinds[type];
}

}  // namespace

HeaderLayer* HeaderLayer::create(int type) {
    auto* layer = new (std::nothrow) HeaderLayer();
    if (layer == nullptr) return nullptr;
    layer->initWithType(type);
    layer->autorelease();
    return layer;
}

bool HeaderLayer::initWithType(int type) {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    HeaderType = type;
    fnc_SetLayout(type);
    return true;
}

HeaderLayer::~HeaderLayer() {
    ScreenTeardown::fnc_purgeCaches(nullptr, ScreenTeardown::PurgeTextures::allAfterChildren);
}

void HeaderLayer::fnc_SetLayout(int type) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    // If the button cannot be created, the whole menu is left out and the bar is still drawn.
    if (auto* back = MenuItemImage::create("res/HeaderLayer/header_btn_back_off.png",
                                           "res/HeaderLayer/header_btn_back_on.png",
                                           [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); })) {
        back->setTag(kTagBtnBack);
        back->setPosition(45, h - 35);
        Menu* menu = Menu::create(back);
        menu->setPosition(0, 0);
        addChild(menu, 1, kTagMenu);
    }

    if (Sprite* bg = Sprite::create("res/HeaderLayer/header_bg.png")) {
        bg->setPosition(w / 2, h - 36);
        // Order 0 keeps the background behind the menu and the title, both at 1, although it is
        // added after the menu.
        addChild(bg, 0, kTagBg);
    }

    Label* title = Label::createWithTTF("", "fonts/Times New Roman Bold Italic.ttf", 38, Size(280, 60),
                                        TextHAlignment::LEFT, TextVAlignment::CENTER);
    title->setColor(Color3B::WHITE);
    title->enableOutline(Color3B::BLACK, 1);
    // The box is 280 wide and centred on 235, so the left-aligned text starts at x = 95, to the
    // right of the back button centred on 45.
    title->setPosition(235, h - 35);
    const std::optional<HeaderKind> kind = headerKind(type);
    title->setString(kind ? kind->title : "");
    addChild(title, 1, kTagTitle);
}

void HeaderLayer::fnc_PushBtn(Ref*, int tag) {
    // Taken before the switch, which needs the screen being left.
    Node* current = CurrentScreenLayer();
    Device::fnc_playEffect("res/SE/Select.mp3");
    if (tag != kTagBtnBack) return;
    // A type without a back target only sounds.
    const std::optional<HeaderKind> kind = headerKind(HeaderType);
    if (!kind) return;
    // This header is torn down with its screen: nothing of it is touched after the switch.
    ScreenSwitch(current, kind->back, true);
}
