// The achievement list's row.
#include "AchivmentLayer.h"

#include "DBRows.h"
#include "Device.h"
#include "LayerCreate.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StoredNumber.h"

#include "Label.h"
#include "Sprite.h"

#include <cstdlib>
#include <new>
#include <string>

using namespace engine;

namespace {

// Draws one achievement row in one of two forms, chosen by the row's stored lock flag. Both forms
// share the same height in the list, worked out from the row's index; the locked one shows which
// stage opens it, the open one its number, name and bonus. The number uses this font in either
// language, the other texts the device's.
const char* const kLatinFont = "fonts/Times New Roman.ttf";

// The open card's labels: size 18, 40 points high, black.
Label* openLabel(const char* font, TextHAlignment align, float width, const std::string& text) {
    Label* label = Label::createWithTTF("", font, 18, Size(width, 40), align, TextVAlignment::CENTER);
    label->setColor(Color3B::BLACK);
    label->setString(text);
    return label;
}

}  // namespace

// The id selects the achievement and the index only its place in the list, so the two may differ.
AchivmentLayer* AchivmentLayer::create(int id, int index) {
    return createLayer(new (std::nothrow) AchivmentLayer(), &AchivmentLayer::initWithId, id, index);
}

bool AchivmentLayer::initWithId(int rowId, int rowIndex) { return initRow(rowId, rowIndex); }

AchivmentLayer::~AchivmentLayer() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

void AchivmentLayer::fnc_SetLayout() {
    achivment_row a;
    // An unreadable row shows locked: no bonus is shown that the battle would not give.
    a[achivment_col::lockflg] = "1";
    // The lock flag set above must come before this query, since the query may overwrite it.
    SelectDB::fnc_achivment001(a, id);

    const bool japanese = Device::isJapaneseDevice();
    const char* font = Device::fnc_languageFont();
    const std::string& name = japanese ? a[achivment_col::name] : a[achivment_col::name_eng];
    const std::string stage = a[achivment_col::unlockstage];
    const std::string unlock =
        japanese ? "Stage " + stage + " クリアでロック解除" : "Unlock the stage " + stage + " clear";
    const std::string bonus = (japanese ? "ステータスボーナス : HP+" : "Status bonus : HP+") + a[achivment_col::hp] +
                              "  ATK+" + a[achivment_col::atk] + "  DEF+" + a[achivment_col::def];
    // The negative offset raises the rows: index 1 gives 1200 + 60 - 100 = 1160, and index 12
    // gives 60.
    const float y = static_cast<float>(top - offset - pitch * index);

    // Only a clear 0 opens the card: a flag outside 0 to 1 falls back to 1 and shows the row
    // locked.
    if (stored::integer(a[achivment_col::lockflg], "achivment.lockflg", {0, 1, 1}) == 1) {
        if (Sprite* card = Sprite::create("res/Util/Archivment_cell_lock.png")) {
            card->setPosition(240, y);
            addChild(card, 1);
        }
        Label* label = Label::createWithTTF("", font, 16, Size(480, 40), TextHAlignment::CENTER, TextVAlignment::CENTER);
        label->setColor(Color3B::WHITE);
        label->enableOutline(Color3B::BLACK, 1);
        label->setString(unlock);
        label->setPosition(240, y + 20);
        // One level above the card, so the text stays in front of it.
        addChild(label, 2);
        return;
    }

    if (Sprite* card = Sprite::create("res/Util/Archivment_cell.png")) {
        card->setPosition(240, y);
        addChild(card, 1);
    }
    // The table holds what differs between the three labels; size, height and colour come from
    // openLabel.
    const struct {
        const char* font;
        TextHAlignment align;
        float width;
        Vec2 position;
        std::string text;
    } labels[] = {
        {kLatinFont, TextHAlignment::LEFT, 220, Vec2(135, y + 15), "No." + a[achivment_col::id]},
        {font, TextHAlignment::CENTER, 480, Vec2(240, y - 1), name},
        {font, TextHAlignment::CENTER, 480, Vec2(240, y - 28), bonus},
    };
    // These labels share z 1 with the card and appear in front because they are added after it, so
    // the card has to stay first.
    for (const auto& item : labels) {
        Label* label = openLabel(item.font, item.align, item.width, item.text);
        label->setPosition(item.position);
        addChild(label, 1);
    }
}
