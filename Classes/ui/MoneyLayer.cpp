// The money bar and its gold text.
#include "MoneyLayer.h"

#include "DBRows.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StoredNumber.h"

#include "Director.h"
#include "Label.h"
#include "Sprite.h"

#include <cstdint>
#include <new>
#include <string>

using namespace engine;

namespace {

// Shows the gold and souls of the user row in two labels on a bar. fnc_SetLayout builds the labels
// empty and ends with fnc_SetGold, which reads the row, finds the labels by tag and fills them.
// Because of that split, a host can call fnc_SetGold again after the row has changed without
// rebuilding the bar.
constexpr int kTagBg = 1;
constexpr int kTagGold = 2;
constexpr int kTagSoul = 3;
const char* const kFont = "fonts/Times New Roman.ttf";

// Fills a part up to four digits so that it keeps its decimal place: 7 becomes 0007 and 0 becomes
// 0000. A longer text stays as it is.
std::string pad(int64_t value) {
    std::string part = std::to_string(value);
    while (part.size() < 4) part.insert(0, "0");
    return part;
}

// The four base-10000 parts, highest first, without leading zeros.
std::string goldText(const user_row& user) {
    using namespace stored;
    // moneyA is the lowest part and moneyD the highest, so each step from A to D is worth 10000
    // times the one before.
    const int64_t a = number(user[user_col::moneyA], "user.moneyA", kGoldPart);
    const int64_t b = number(user[user_col::moneyB], "user.moneyB", kGoldPart);
    const int64_t c = number(user[user_col::moneyC], "user.moneyC", kGoldPart);
    const int64_t d = number(user[user_col::moneyD], "user.moneyD", kGoldPart);
    // The highest part that is not zero is printed bare and all parts below it are padded, zeros
    // included: c = 3, b = 0, a = 45 gives 300000045G.
    if (d != 0) return std::to_string(d) + pad(c) + pad(b) + pad(a) + "G";
    if (c != 0) return std::to_string(c) + pad(b) + pad(a) + "G";
    // With b = 12 and a = 5 this gives 120005G; unpadded it would read 125G.
    if (b != 0) return std::to_string(b) + pad(a) + "G";
    return std::to_string(a) + "G";
}

Label* counterLabel(float boxWidth) {
    Label* label = Label::createWithTTF("", kFont, 28, Size(boxWidth, 40), TextHAlignment::LEFT, TextVAlignment::CENTER);
    label->setColor(Color3B::BLACK);
    return label;
}

}  // namespace

MoneyLayer* MoneyLayer::create(int type) {
    auto* layer = new (std::nothrow) MoneyLayer();
    if (layer == nullptr) return nullptr;
    layer->initWithType(type);
    layer->autorelease();
    return layer;
}

bool MoneyLayer::initWithType(int type) {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    // Stored before the layout, which reads it to choose the bar's height.
    MoneyBarType = type;
    fnc_SetLayout();
    return true;
}

MoneyLayer::~MoneyLayer() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allBeforeChildren);
}

void MoneyLayer::fnc_SetLayout() {
    const float y = MoneyBarType == 0 ? visibleSize.height - 320 : visibleSize.height - 100;

    if (Sprite* bg = Sprite::create("res/MoneyLayer/money_bg.png")) {
        bg->setPosition(visibleSize.width / 2, y);
        addChild(bg, 0, kTagBg);
    }
    Label* gold = counterLabel(380);
    gold->setPosition(250, y);
    addChild(gold, 1, kTagGold);
    Label* soul = counterLabel(120);
    soul->setPosition(415, y);
    addChild(soul, 1, kTagSoul);

    // Has to follow the addChild calls, since the labels are looked up among the children.
    fnc_SetGold();
}

void MoneyLayer::fnc_SetGold() {
    // A read that fails leaves the row as preset: the bar shows 0G and 0 souls.
    user_row user;
    for (std::string& field : user) field = "0";
    SelectDB::fnc_user002(user);
    // The cast gives null both for a missing child and for one that is no label, so a bar whose
    // set-up failed can still be refreshed.
    if (auto* gold = dynamic_cast<Label*>(getChildByTag(kTagGold))) gold->setString(goldText(user));
    if (auto* soul = dynamic_cast<Label*>(getChildByTag(kTagSoul))) {
        soul->setString(std::to_string(stored::number(user[user_col::soulA], "user.soulA", stored::kSouls)));
    }
}
