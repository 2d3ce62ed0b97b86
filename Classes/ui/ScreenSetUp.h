// The set-up every screen shares: its create, its scene, the first steps of its init and its
// music.
#pragma once

#include "LayerCreate.h"

#include "Layer.h"
#include "Scene.h"
#include "Types.h"


namespace ScreenSetUp {

// A new `Screen` through its init; null when the set-up fails.
template <class Screen>
Screen* create(Screen* fresh) {
    return createLayer(fresh, &Screen::init);
}

// A new scene holding a new `Screen` (the scene alone when the screen's create fails).
template <class Screen>
engine::Scene* scene() {
    engine::Scene* scene = engine::Scene::create();
    if (Screen* screen = Screen::create()) scene->addChild(screen);
    return scene;
}

// The engine's layer set-up of `screen`, its name, and the visible size it lays out in. False
// when the layer set-up fails.
bool begin(engine::Layer* screen, const char* name, engine::Size& visibleSize);

// The screen's music, looping, when the sound is on; nothing otherwise.
void playMusic(const char* path);

}  // namespace ScreenSetUp
