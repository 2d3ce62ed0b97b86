// One main-battle frame with the whole party (31 units) against a stage of 5 monsters: the logic
// alone (actions and the battle step) and the whole frame with the software renderer; then the
// title and the middle of a cross-fade from the battle to the title, each beside its memory floor
// (frame_floor.h).
#include "CreateDB.h"
#include "Director.h"
#include "FileUtils.h"
#include "GLView.h"
#include "MainScene.h"
#include "Renderer.h"
#include "Scene.h"
#include "TempDir.h"
#include "TopScene.h"
#include "Transition.h"
#include "UserDefault.h"
#include "frame_floor.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

using namespace engine;

namespace {

const float kFrame = 1.f / 55;

// A fresh data folder and a main screen on stage 40 whose monsters never fall, run until all
// 31 units walk the field. Without a view a frame runs the logic only.
class BattleField {
public:
    explicit BattleField(bool rendered) : m_tmp("bench") {
        FileUtils::getInstance()->setAssetRoot(MORVEL_ASSET_DIR);
        FileUtils::getInstance()->setWritablePath(m_tmp.path() + "/data");
        UserDefault::getInstance()->setFilePath(m_tmp.path() + "/UserDefault.xml");
        if (rendered) {
            GLView::setHeadless(true);
            GLView* view = GLView::create("Morvel");
            view->setDesignResolutionSize(480, 800, ResolutionPolicy::SHOW_ALL);
            Director::getInstance()->setOpenGLView(view);
        }
        Director::getInstance()->setAnimationInterval(kFrame);
        CreateDB::fnc_dbverChk();
        exec("UPDATE user SET stage_id = 40; UPDATE unit SET syutugeki_flg = 1, lock_flg = 0;"
             "UPDATE monster SET hp = 99999999, atk = 0 WHERE stage_id = 40;");
        Director::getInstance()->runWithScene(MainScene::createScene());
        for (int i = 0; i < 20 * 55; ++i) Director::getInstance()->runFrame();
    }

    // Party units and monsters now on the field.
    static double count(int tag) {
        Node* battle = Director::getInstance()->getRunningScene()->getChildAt(1)->getChildByTag(8);
        double n = 0;
        for (Node* child : battle->getChildren()) n += child->getTag() == tag ? 1 : 0;
        return n;
    }

    ~BattleField() {
        Director::getInstance()->reset();
    }

private:
    void exec(const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_open((m_tmp.path() + "/data/GameDate.db").c_str(), &db);
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    testsupport::TempDir m_tmp;
};

void BM_BattleFrameLogic(benchmark::State& state) {
    BattleField field(false);
    for (auto _ : state) Director::getInstance()->runFrame();
    state.counters["budget_ms"] = 1000.0 / 55;
    state.counters["units"] = BattleField::count(3);
    state.counters["monsters"] = BattleField::count(4);
}
BENCHMARK(BM_BattleFrameLogic)->Unit(benchmark::kMicrosecond);

Renderer& frameRenderer() { return Director::getInstance()->getOpenGLView()->getRenderer(); }

// A window's frame: a headless view is drawn only on demand.
void runAndDraw() {
    Director::getInstance()->runFrame();
    Director::getInstance()->drawFrame();
}

void BM_BattleFrameRendered(benchmark::State& state) {
    BattleField field(true);
    bench::runFrames(state, frameRenderer(), runAndDraw);
    state.counters["units"] = BattleField::count(3);
    state.counters["monsters"] = BattleField::count(4);
}
BENCHMARK(BM_BattleFrameRendered)->Unit(benchmark::kMicrosecond);

void BM_BattleFrameFloor(benchmark::State& state) {
    BattleField field(true);
    bench::runFloor(state, frameRenderer(), runAndDraw);
}
BENCHMARK(BM_BattleFrameFloor)->Unit(benchmark::kMicrosecond);

void showTitle() {
    Director::getInstance()->replaceScene(TopScene::createScene());
    for (int i = 0; i < 55; ++i) Director::getInstance()->runFrame();
}

void BM_TitleFrameRendered(benchmark::State& state) {
    BattleField field(true);
    showTitle();
    bench::runFrames(state, frameRenderer(), runAndDraw);
}
BENCHMARK(BM_TitleFrameRendered)->Unit(benchmark::kMicrosecond);

void BM_TitleFrameFloor(benchmark::State& state) {
    BattleField field(true);
    showTitle();
    bench::runFloor(state, frameRenderer(), runAndDraw);
}
BENCHMARK(BM_TitleFrameFloor)->Unit(benchmark::kMicrosecond);

// The battle fading out over the title, stopped at its midpoint; false when it is not running.
bool startCrossFade() {
    Director* director = Director::getInstance();
    director->replaceScene(TransitionCrossFade::create(40 * kFrame, TopScene::createScene()));
    for (int i = 0; i < 21; ++i) director->runFrame();
    return director->isTransitionRunning();
}

void drawCrossFade() {
    Director::getInstance()->drawScene(frameRenderer());
    benchmark::DoNotOptimize(frameRenderer().pixels().data());
}

// The cross-fade drawn again and again at its midpoint.
void BM_CrossFadeFrameRendered(benchmark::State& state) {
    BattleField field(true);
    if (!startCrossFade()) state.SkipWithError("the cross-fade is not running");
    bench::runFrames(state, frameRenderer(), drawCrossFade);
}
BENCHMARK(BM_CrossFadeFrameRendered)->Unit(benchmark::kMicrosecond);

void BM_CrossFadeFrameFloor(benchmark::State& state) {
    BattleField field(true);
    if (!startCrossFade()) state.SkipWithError("the cross-fade is not running");
    bench::runFloor(state, frameRenderer(), drawCrossFade);
}
BENCHMARK(BM_CrossFadeFrameFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
