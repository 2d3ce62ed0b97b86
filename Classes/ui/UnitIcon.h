// The animated 32 x 32 figure of a unit, cut from the unit's walk sheet "res/actor/<actionA>".
#pragma once

#include "Sprite.h"

#include <string>

// Owned by whatever node it is added to.
class UnitIcon : public engine::Sprite {
public:
    // `unitId` is the unit's decimal id. Always hands back the (autoreleased) icon. An id with no
    // unit row or a walk sheet that does not load leaves the still image "res/actor/def.png".
    static UnitIcon* create(const std::string& unitId, int x, int y);
    // Always true.
    virtual bool initWithUnit(const std::string& unitId, int x, int y);
    ~UnitIcon() override;

    // Caches the sheet's four walks under actionA + "FF", "LL", "RR", "BB". False (nothing
    // cached) when the sheet does not load.
    bool createcharcter();
    // Plays actionA + "FF" forever; nothing when it is not cached.
    void getAction();

private:
    UnitIcon() = default;

    int unitId = 0;
    std::string actionA;
};
