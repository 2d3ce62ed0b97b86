// The application object: the four hooks the game overrides, the language query, the queued
// background/foreground triggers of the desktop and the platform fakes, and the desktop's close.
#pragma once

namespace engine {

enum class LanguageType : int { ENGLISH = 0, JAPANESE = 9 };

struct GLContextAttrs {
    int redBits, greenBits, blueBits, alphaBits, depthBits, stencilBits;
};

// Exactly one exists at a time; the program (or the test driver) owns it.
class Application {
public:
    Application();
    virtual ~Application();
    // Null when no application exists.
    static Application* getInstance();

    // 1. before any view exists
    virtual void initGLContextAttrs() {}
    // 2. once; false ends the program
    virtual bool applicationDidFinishLaunching() = 0;
    // 3. on every pause, 4. on every resume; they stop and restart the frame loop themselves.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    // All zero until hook 1 set them.
    static GLContextAttrs getGLContextAttrs();

    // 9 Japanese, 0 otherwise: set by configuration, else LANG or LC_ALL starting with "ja".
    LanguageType getCurrentLanguage() const;
    static void setLanguage(LanguageType language);
    // The language of the application that exists now; ENGLISH while none exists. The one answer
    // to "which language?" for everything built on the engine.
    static LanguageType runningLanguage();
    // Drops the configured language: the query reads the locale environment again.
    static void useLocaleLanguage();
    // The director's frame interval.
    void setAnimationInterval(float seconds);

    // Queued to phase 1 of the next frame; the hook runs inside a CallbackScope. Safe from any
    // thread. Nothing happens when the application is gone by then.
    void postBackground();
    void postForeground();
    // Runs hooks 1 and 2 (the caller runs the frame loop afterwards). False when hook 2 failed.
    bool launch();
    // The program is closing (its window closed): runs hook 3 now, inside a CallbackScope, as a
    // phone always pauses an app before ending it. Nothing when the app is in the background
    // already (its last hook run was 3), so the leave time stays that of the pause.
    void close();

private:
    bool m_inBackground = false;
};

}  // namespace engine
