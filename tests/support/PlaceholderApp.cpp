// The driver tests' placeholder application and its one screen.
#include "PlaceholderApp.h"

#include "Director.h"
#include "GLView.h"
#include "Label.h"
#include "Layer.h"
#include "Log.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Scene.h"
#include "SimpleAudioEngine.h"
#include "Sprite.h"

#include <new>
#include <string>

using namespace engine;

namespace {

// Runs a one-screen application that needs no image files. Launch prepares the director's view,
// builds the layer, wraps it in a scene and runs it. From then on the button's callback updates
// the counter label, and releasing the back key ends the director. The layer's children carry the
// tags published in PlaceholderApp, so a test can find them from outside.
const char* kFont = "fonts/HiraginoKakuGoStdNW8.otf";

class PlaceholderLayer : public Layer {
public:
    static PlaceholderLayer* create() {
        auto* layer = new (std::nothrow) PlaceholderLayer();
        // Only a layer whose init succeeded is handed to autorelease; a failed one is still owned
        // here and is deleted directly.
        if (layer && layer->init()) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }

    bool init() override {
        if (!Layer::init()) return false;
        setName("PlaceholderScene");
        setKeyboardEnabled(true);

        Label* title = Label::createWithTTF("", kFont, 48, Size(400, 80), TextHAlignment::CENTER, TextVAlignment::CENTER);
        title->setString("Morvel");
        title->setPosition(240, 560);
        addChild(title, 1, PlaceholderApp::kTitleTag);

        m_counter = Label::createWithTTF("", kFont, 24, Size(400, 40), TextHAlignment::CENTER, TextVAlignment::CENTER);
        m_counter->setString("Taps: 0");
        m_counter->setPosition(240, 320);
        addChild(m_counter, 1, PlaceholderApp::kCounterTag);

        // The button is drawn by the engine (a tinted quad and a caption), so the placeholder
        // needs no image asset.
        Sprite* face = Sprite::create();
        face->setTextureRect(Rect(0, 0, 200, 60));
        face->setColor(Color3B(60, 120, 200));
        // The same sprite serves as both the normal and the selected image, so pressing does not
        // change the look.
        auto* button = MenuItemSprite::create(face, face, [this](Ref*) { onButton(); });
        button->setPosition(240, 400);
        button->setTag(PlaceholderApp::kButtonTag);
        Label* caption = Label::createWithTTF("", kFont, 24, Size(200, 60), TextHAlignment::CENTER, TextVAlignment::CENTER);
        caption->setString("Tap");
        // Child coordinates start at the button's corner, so (100, 30) is the middle of its 200x60
        // face.
        caption->setPosition(100, 30);
        button->addChild(caption, 1);

        Menu* menu = Menu::create(button);
        menu->setPosition(0, 0);
        addChild(menu, 2, PlaceholderApp::kMenuTag);
        return true;
    }

    void onKeyReleased(int keyCode) override {
        if (keyCode == KEY_BACK) Director::getInstance()->end();
    }

private:
    // Counts before writing the text, so the first tap turns "Taps: 0" into "Taps: 1".
    void onButton() {
        ++m_taps;
        m_counter->setString("Taps: " + std::to_string(m_taps));
        SimpleAudioEngine::getInstance()->playEffect("res/SE/Select.mp3");
        log("placeholder: button tapped");
    }

    // Set in init before the button is created, so onButton can use it without a null check.
    Label* m_counter = nullptr;
    int m_taps = 0;
};

}  // namespace

void PlaceholderApp::initGLContextAttrs() { setGLContextAttrs({8, 8, 8, 8, 24, 8}); }

bool PlaceholderApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // A view already on the director is kept, which lets a test attach its own before launch. The
    // design size below is applied in either case.
    if (!director->getOpenGLView()) director->setOpenGLView(GLView::create("Morvel"));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 55);
    director->getOpenGLView()->setDesignResolutionSize(480, 800, ResolutionPolicy::SHOW_ALL);

    PlaceholderLayer* layer = PlaceholderLayer::create();
    if (!layer) return false;
    Scene* scene = Scene::create();
    scene->addChild(layer);
    director->runWithScene(scene);
    return true;
}

void PlaceholderApp::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    log("placeholder: background");
}

void PlaceholderApp::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    log("placeholder: foreground");
}
