// The leave-and-go sequence shared by the header, the bottom bar and the screens' back keys.
#include "ScreenSwitch.h"

#include "AchivmentScene.h"
#include "CollectionScene.h"
#include "MainScene.h"
#include "ModeSelectScene.h"
#include "TopScene.h"
#include "UnitScene.h"

#include "Director.h"
#include "Log.h"
#include "Node.h"
#include "Scene.h"
#include "SimpleAudioEngine.h"
#include "TextureCache.h"

#include <vector>

using namespace engine;

namespace {

const char* targetName(ScreenTarget target) {
    switch (target) {
        case ScreenTarget::topScene: return "TopScene";
        case ScreenTarget::mainScene: return "MainScene";
        case ScreenTarget::unitScene: return "UnitScene";
        case ScreenTarget::collectionScene: return "CollectionScene";
        case ScreenTarget::achivmentScene: return "AchivmentScene";
        case ScreenTarget::modeSelectScene: return "ModeSelectScene";
    }
    // Reached only by a value outside the enum; the result just fills a log line, so a placeholder
    // will do.
    return "?";
}

// A new scene of the target, built by its createScene.
Scene* newScene(ScreenTarget target) {
    switch (target) {
        case ScreenTarget::mainScene: return MainScene::createScene();
        case ScreenTarget::topScene: return TopScene::createScene();
        case ScreenTarget::modeSelectScene: return ModeSelectScene::createScene();
        case ScreenTarget::unitScene: return UnitScene::createScene();
        case ScreenTarget::collectionScene: return CollectionScene::createScene();
        case ScreenTarget::achivmentScene: return AchivmentScene::createScene();
    }
    ENGINE_CHECK(false, "ScreenSwitch: unknown screen target");
    return nullptr;
}

}  // namespace

bool ScreenSwitch(Node* leaving, ScreenTarget target, bool stopMusic) {
    // Tested before any side effect, so a refused call leaves music, nodes and scenes as they
    // were. A second call for a layer already removed but still alive finds no parent and ends
    // here, so one screen cannot pop two scenes.
    if (leaving == nullptr || leaving->getParent() == nullptr) {
        diag("SCREEN", "no screen layer to leave for '%s'", targetName(target));
        return false;
    }
    if (stopMusic) SimpleAudioEngine::getInstance()->stopBackgroundMusic();

    // From a copy: each removal changes the child list.
    const std::vector<Node*> children = leaving->getChildren();
    for (Node* child : children) leaving->removeChild(child, true);
    leaving->removeFromParent(true);

    Director* director = Director::getInstance();
    // The order matters: the old nodes are detached before their textures are dropped, and the new
    // scene is built only after both purges, so the images it loads while being created stay
    // cached.
    director->getTextureCache()->removeAllTextures();
    director->purgeCachedData();
    // Popping before pushing keeps the stack at the same depth: with A below the running B, going
    // to C leaves A, C and not A, B, C.
    director->popScene();
    director->pushScene(newScene(target));
    return true;
}
