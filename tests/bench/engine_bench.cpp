// One headless frame of a scene of 500 sprites running actions: logic only (no view) and with the
// software renderer drawing the 480x800 frame. The budget is one frame interval, 1/55 s.
#include "Action.h"
#include "Director.h"
#include "FileUtils.h"
#include "GLView.h"
#include "Layer.h"
#include "Renderer.h"
#include "Scene.h"
#include "Sprite.h"
#include "TempDir.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kSprites = 500;

// Builds the scene once per run: a 32x32 half-transparent image, sprites in a grid, each
// walking back and forth and fading, like units on the battle field.
void runSpriteScene(benchmark::State& state, bool draw) {
    const testsupport::TempDir tmp("engine-bench");
    const fs::path dir = tmp.path();
    {
        Renderer canvas(32, 32);
        canvas.fillRect(Affine::translation(4, 4), Size(24, 24), Color3B(200, 120, 40), 255);
        canvas.savePng((dir / "unit.png").string());
    }
    const std::string oldRoot = FileUtils::getInstance()->getAssetRoot();
    FileUtils::getInstance()->setAssetRoot(dir.string());
    Director* director = Director::getInstance();
    director->setAnimationInterval(1.f / 55);
    if (draw) {
        GLView::setHeadless(true);
        GLView* view = GLView::create("Morvel");
        view->setDesignResolutionSize(480, 800, ResolutionPolicy::SHOW_ALL);
        director->setOpenGLView(view);
    }
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::create("unit.png");
        s->setPosition(static_cast<float>(20 + (i % 20) * 22), static_cast<float>(30 + (i / 20) * 30));
        s->setScale(i % 3 == 0 ? 1.3f : 1.f);
        s->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.6f, Vec2(30, 0)), FadeOut::create(0.4f),
                                                            MoveBy::create(0.6f, Vec2(-30, 0)), FadeIn::create(0.4f))));
        layer->addChild(s);
    }
    director->runWithScene(scene);
    director->runFrame();
    // A window's frame: a headless view is drawn only on demand.
    for (auto _ : state) {
        director->runFrame();
        if (draw) director->drawFrame();
    }
    state.counters["budget_ms"] = 1000.0 / 55;
    director->reset();
    FileUtils::getInstance()->setAssetRoot(oldRoot);
}

void BM_EngineFrame500SpritesLogicOnly(benchmark::State& state) { runSpriteScene(state, false); }
void BM_EngineFrame500SpritesSoftwareRenderer(benchmark::State& state) { runSpriteScene(state, true); }

}  // namespace

BENCHMARK(BM_EngineFrame500SpritesLogicOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFrame500SpritesSoftwareRenderer)->Unit(benchmark::kMillisecond);
