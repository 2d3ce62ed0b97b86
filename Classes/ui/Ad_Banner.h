// The holder of the banner ad: on a Japanese device it registers the banner spot and shows the
// banner at the bottom centre (a view of the ad module above the game); elsewhere it is empty.
#pragma once

#include "Layer.h"
#include "Types.h"

// Owned by its screen layer; it has no children. The banner it shows stays after it goes.
class Ad_Banner : public engine::Layer {
public:
    // Null when the set-up fails.
    static Ad_Banner* create();
    bool init() override;
    ~Ad_Banner() override;

    void fnc_SetLayout();

protected:
    Ad_Banner() = default;

private:
    engine::Size visibleSize;
};
