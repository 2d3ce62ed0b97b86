// What the device says about the player's setting: the sound switch and the language, with the
// sound effect and the font that follow from them.
#pragma once

#include <string>

namespace Device {

// True when "pref_sound" reads "0"; every music start and effect asks this.
bool isSoundOn();
// Plays the sound effect at `path` once when the sound is on; nothing otherwise.
void fnc_playEffect(const std::string& path);
// True when the device language is Japanese; false too when no application runs yet.
bool isJapaneseDevice();
// The font of text in the device's language: Hiragino W3 on a Japanese device, Times New
// Roman elsewhere.
const char* fnc_languageFont();

}  // namespace Device
