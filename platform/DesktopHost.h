// The desktop host of the Java activity: starts the Java side and answers the natives of the Java
// class org.morvel.game.DesktopHost (call record, covers, log, writable folder, page opening).
#pragma once

#include <string>

namespace platform {

class DesktopHost {
public:
    // How AppActivity.launchUrl treats a page: log it only (the default, so tests never open a
    // browser), open it with the desktop's URL opener when a display is present, or throw (tests).
    enum class UrlMode : int { LogOnly = 0, Open = 1, Throw = 2 };

    // Configures the JNI service with `classPath` ("" = no Java) and registers the host natives
    // once per VM. False (with a diagnostic) when the VM or the host class is unavailable.
    static bool start(const std::string& classPath);
    static void setUrlMode(UrlMode mode);
    static UrlMode getUrlMode();
};

}  // namespace platform
