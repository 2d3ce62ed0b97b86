// The first steps of every screen's init and its music.
#include "ScreenSetUp.h"

#include "Device.h"

#include "Director.h"
#include "SimpleAudioEngine.h"

using namespace engine;

bool ScreenSetUp::begin(Layer* screen, const char* name, Size& visibleSize) {
    if (!screen->Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    screen->setName(name);
    return true;
}

void ScreenSetUp::playMusic(const char* path) {
    if (Device::isSoundOn()) SimpleAudioEngine::getInstance()->playBackgroundMusic(path, true);
}
