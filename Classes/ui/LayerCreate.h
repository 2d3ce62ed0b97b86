// The create of the game's screens, panels and list rows: a layer whose set-up fails is never
// handed out.
#pragma once

// Runs (fresh->*init)(args...): the layer, autoreleased, when it succeeds; null, with the layer
// released, when `fresh` is null or its set-up returns false.
template <class Layer, class... Params, class... Args>
Layer* createLayer(Layer* fresh, bool (Layer::*init)(Params...), Args... args) {
    if (fresh && (fresh->*init)(args...)) {
        fresh->autorelease();
        return fresh;
    }
    if (fresh) fresh->release();
    return nullptr;
}
