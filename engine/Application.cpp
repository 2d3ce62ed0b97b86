// The one application object, its context attributes, the language query, lifecycle posts and the
// close.
#include "Application.h"

#include "Director.h"
#include "Log.h"
#include "Ref.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace engine {
namespace {

Application* g_instance = nullptr;
GLContextAttrs g_attrs{0, 0, 0, 0, 0, 0};
// Empty means nothing was configured, which ENGLISH could not express because its value 0 is a
// real choice.
std::optional<LanguageType> g_language;

bool startsWithJa(const char* name) {
    // An unset variable counts as no match. Only the first two letters are compared, in lower
    // case, so "ja_JP.UTF-8" matches and "JA" does not.
    const char* v = std::getenv(name);
    return v && std::strncmp(v, "ja", 2) == 0;
}

}  // namespace

Application::Application() {
    ENGINE_CHECK(g_instance == nullptr, "a second application object");
    g_instance = this;
}

// From here on, queued background and foreground events find null and do nothing.
Application::~Application() { g_instance = nullptr; }

Application* Application::getInstance() { return g_instance; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { g_attrs = attrs; }

GLContextAttrs Application::getGLContextAttrs() { return g_attrs; }

LanguageType Application::getCurrentLanguage() const {
    if (g_language) return *g_language;
    // Either variable is enough: LANG=en_US with LC_ALL=ja_JP still gives JAPANESE.
    return (startsWithJa("LANG") || startsWithJa("LC_ALL")) ? LanguageType::JAPANESE : LanguageType::ENGLISH;
}

void Application::setLanguage(LanguageType language) { g_language = language; }

LanguageType Application::runningLanguage() {
    const Application* app = getInstance();
    return app ? app->getCurrentLanguage() : LanguageType::ENGLISH;
}

void Application::useLocaleLanguage() { g_language.reset(); }

void Application::setAnimationInterval(float seconds) { Director::getInstance()->setAnimationInterval(seconds); }

void Application::postBackground() {
    // Looked up when the event runs, so a post never outlives the application it was made for.
    Director::getInstance()->post([] {
        if (Application* app = getInstance()) {
            CallbackScope scope;
            // Set before the hook, so a close() reached from inside it returns at once instead of
            // running the hook again.
            app->m_inBackground = true;
            app->applicationDidEnterBackground();
        }
    });
}

void Application::postForeground() {
    Director::getInstance()->post([] {
        if (Application* app = getInstance()) {
            CallbackScope scope;
            app->m_inBackground = false;
            app->applicationWillEnterForeground();
        }
    });
}

bool Application::launch() {
    CallbackScope scope;
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

void Application::close() {
    // Pause then close runs the background hook once; pause, resume, close runs it twice, once for
    // each time the app left the foreground. The flag has no lock, so close() belongs on the
    // thread that runs the queued events.
    if (m_inBackground) return;
    // Also makes a second close() do nothing.
    m_inBackground = true;
    CallbackScope scope;
    applicationDidEnterBackground();
}

}  // namespace engine
