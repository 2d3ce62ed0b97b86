/*
 * Builds a text label in steps, empty first, then colour, text and backing plate; if the plate's
 * image fails to load, the caller still gets the label.
 */
#include "PageCounter.h"

#include "Sprite.h"

using namespace engine;

Label* PageCounter::create(const std::string& text, float width) {
    Label* label = Label::createWithTTF("", "fonts/HiraginoKakuGoStdNW3.otf", 20, Size(width, 40),
                                        TextHAlignment::CENTER, TextVAlignment::CENTER);
    if (!label) return nullptr;
    label->setColor(Color3B::BLACK);
    label->setString(text);
    // Drawn behind the text (negative z), removed with the label.
    if (Sprite* plate = Sprite::create("res/Util/page_plate.png")) {
        // Half the 40 height: a width of 200 centres the plate at (100, 20).
        plate->setPosition(width / 2, 20.f);
        label->addChild(plate, -1);
    }
    return label;
}
