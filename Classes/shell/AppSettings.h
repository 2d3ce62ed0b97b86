// Settings of the build: the ad and video identifiers, the Java activity's names and the
// maker's web page. Harmless values of the right form; a release build replaces them here.
#pragma once

namespace AppSettings {

// The Java activity (platform/java/AppActivity.java, package org.morvel.game), as the JNI class
// look-up takes it (slash path) and as the engine's JNI service takes it (dotted name).
inline constexpr const char* kActivityClassPath = "org/morvel/game/AppActivity";
inline constexpr const char* kActivityClassName = "org.morvel.game.AppActivity";

// The maker's web page, opened by the title screen's app-info button.
inline constexpr const char* kMakerWebPage = "https://www.example.com/morvel/";

// The rewarded-video network's application id: 24 lowercase hexadecimal digits.
inline constexpr const char* kVideoAppId = "0123456789abcdef01234567";

// The banner network: publisher (5 digits), media (6) and spot (7) ids, all decimal texts.
inline constexpr const char* kImobilePublisherId = "12345";
inline constexpr const char* kImobileMediaId = "123456";
inline constexpr const char* kImobileFullScreenSpotId = "1234561";
inline constexpr const char* kImobileBannerSpotId = "1234562";
inline constexpr const char* kImobileNativeSpotId = "1234563";

}  // namespace AppSettings
