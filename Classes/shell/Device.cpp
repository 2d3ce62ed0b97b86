// The sound switch and the device language as every screen asks for them.
#include "Device.h"

#include "StoredNumber.h"

#include "Application.h"
#include "SimpleAudioEngine.h"

using namespace engine;

bool Device::isSoundOn() { return stored::pref("pref_sound", stored::kFlag) == 0; }

void Device::fnc_playEffect(const std::string& path) {
    if (isSoundOn()) SimpleAudioEngine::getInstance()->playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

bool Device::isJapaneseDevice() { return Application::runningLanguage() == LanguageType::JAPANESE; }

const char* Device::fnc_languageFont() {
    return isJapaneseDevice() ? "fonts/HiraginoKakuGoStdNW3.otf" : "fonts/Times New Roman.ttf";
}
