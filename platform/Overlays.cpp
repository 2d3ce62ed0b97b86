// The overlays are drawn straight into the frame from the fakes' state; only the full-screen ad's
// tap catcher lives in the scene, because touches reach nothing else.
#include "Overlays.h"

#include "ADFMovieReward.h"
#include "AppCover.h"
#include "Director.h"
#include "EventDispatcher.h"
#include "EventListener.h"
#include "FileUtils.h"
#include "ImobileModule.h"
#include "Label.h"
#include "Renderer.h"
#include "Scene.h"

#include <climits>
#include <fstream>
#include <memory>
#include <vector>

using namespace engine;

namespace platform {
namespace Overlays {
namespace {

const char* const kFont = "fonts/HiraginoKakuGoStdNW8.otf";
const Size kBannerSize(320, 50);

void box(Renderer& r, float x, float y, float w, float h, const Color3B& color, uint8_t opacity) {
    r.fillRect(Affine::translation(x, y), Size(w, h), color, opacity);
}

// One line of text centred at (x, y); the label is made for this draw and released after it.
void text(Renderer& r, const std::string& s, float x, float y, float size,
          const Color3B& color = Color3B(255, 255, 255)) {
    Label* label = Label::createWithTTF("", kFont, size, Size(440, 0), TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->setColor(color);
    label->setString(s);
    label->setPosition(x, y);
    label->visit(r, Affine::identity(), 255);
}

std::vector<std::string> leaderboardLines() {
    std::vector<std::string> out;
    std::ifstream in(FileUtils::getInstance()->getWritablePath() + "leaderboard.txt");
    int board = 0;
    int score = 0;
    while (in >> board >> score) out.push_back("board " + std::to_string(board) + ": best " + std::to_string(score));
    if (out.empty()) out.push_back("no score yet");
    return out;
}

// The catcher of taps on the full-screen ad: a node on top of the running scene while the ad
// shows. Changed only at the start of a frame, never while the tree is walked.
class TapCatcher {
public:
    ~TapCatcher() { detach(); }

    void follow() {
        std::string spot = ImobileModule::getFullScreenShowing();
        Scene* scene = Director::getInstance()->getRunningScene();
        if (m_node && (spot.empty() || m_node->getParent() != scene)) detach();
        if (spot.empty() || !scene || m_node) return;
        m_node = Node::create();
        m_node->retain();
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [](Touch*) { return true; };
        listener->onTouchEnded = [spot](Touch*) { ImobileModule::fireClose(spot); };
        EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, m_node);
        scene->addChild(m_node, INT_MAX);
    }

private:
    void detach() {
        if (!m_node) return;
        // Cleaned up with its listener; a node whose scene has gone loses it with its last reference.
        if (m_node->getParent()) m_node->removeFromParent();
        m_node->release();
        m_node = nullptr;
    }

    Node* m_node = nullptr;
};

}  // namespace

void draw(Renderer& r, const std::string& videoAppId) {
    const float w = static_cast<float>(r.width());
    const float h = static_cast<float>(r.height());

    ADFMovieReward::Video video = ADFMovieReward::getVideo(videoAppId.c_str());
    if (video.playing) {
        box(r, 0, 0, w, h, Color3B(0, 0, 0), 255);
        text(r, "Video", w / 2, h / 2 + 40, 40);
        int seconds = (video.framesLeft + 54) / 55;  // frames at 55 per second, rounded up
        text(r, "reward in " + std::to_string(seconds) + " s", w / 2, h / 2 - 20, 24);
        return;
    }
    if (AppCover::isCovered()) {
        box(r, 0, 0, w, h, Color3B(20, 40, 30), 255);
        text(r, "Leaderboard", w / 2, h - 120, 36);
        float y = h - 200;
        for (const std::string& line : leaderboardLines()) {
            text(r, line, w / 2, y, 24);
            y -= 40;
        }
        return;
    }

    ImobileModule::Banner banner = ImobileModule::getBanner();
    if (banner.visible) {
        float x = banner.align == AdAlignPosition::Left    ? 0
                  : banner.align == AdAlignPosition::Right ? w - kBannerSize.width
                                                           : (w - kBannerSize.width) / 2;
        float y = banner.valign == AdValignPosition::Bottom ? 0
                  : banner.valign == AdValignPosition::Top  ? h - kBannerSize.height
                                                            : (h - kBannerSize.height) / 2;
        box(r, x, y, kBannerSize.width, kBannerSize.height, Color3B(90, 90, 90), 255);
        text(r, "banner ad", x + kBannerSize.width / 2, y + kBannerSize.height / 2, 18);
    }
    if (!ImobileModule::getFullScreenShowing().empty()) {
        box(r, 0, 0, w, h, Color3B(0, 0, 0), 200);
        box(r, 40, 200, w - 80, h - 400, Color3B(230, 230, 230), 255);
        text(r, "full-screen ad", w / 2, h / 2 + 30, 32, Color3B(30, 30, 30));
        text(r, "tap to close", w / 2, h / 2 - 30, 22, Color3B(30, 30, 30));
    }
}

void install(const std::string& videoAppId) {
    // Dropped with the director's overlay at its reset, which releases the catcher.
    auto catcher = std::make_shared<TapCatcher>();
    Director::getInstance()->setOverlay([videoAppId, catcher](Renderer& r) {
        draw(r, videoAppId);
        std::weak_ptr<TapCatcher> weak = catcher;
        Director::getInstance()->post([weak] {
            if (auto c = weak.lock()) c->follow();
        });
    });
}

}  // namespace Overlays
}  // namespace platform
