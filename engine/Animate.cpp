// The animate action: shows an animation's frames on a sprite by elapsed time.
#include "Action.h"

#include "Animation.h"
#include "Log.h"
#include "Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Holds one reference to its animation. When stopped it leaves the frame it showed last.
class AnimateAction : public ActionInterval {
public:
    explicit AnimateAction(Animation* animation) : ActionInterval(animation->getDuration()), m_animation(animation) {
        m_animation->retain();
    }
    ~AnimateAction() override { m_animation->release(); }
    void startWithTarget(Node* target) override {
        ENGINE_CHECK(dynamic_cast<Sprite*>(target), "Animate: the target is not a sprite");
        ActionInterval::startWithTarget(target);
        m_shown = -1;
    }
    void update(double progress) override {
        const std::vector<SpriteFrame*>& frames = m_animation->getFrames();
        if (frames.empty()) return;
        const long last = static_cast<long>(frames.size()) - 1;
        const double delay = m_animation->getDelayPerUnit();
        // The same 1e-6 s tolerance as the completion of actions, so frame k shows at k * delay.
        long index = progress >= 1.0 || delay <= 0 ? last : static_cast<long>(std::floor((getElapsed() + 1e-6) / delay));
        index = std::min(index, last);
        if (index == m_shown) return;
        m_shown = index;
        static_cast<Sprite*>(m_target)->setSpriteFrame(frames[static_cast<size_t>(index)]);
    }
    Action* cloneAction() const override {
        auto* a = new AnimateAction(m_animation);
        a->autorelease();
        return a;
    }

private:
    Animation* m_animation;
    long m_shown = -1;
};

}  // namespace

Action* Animate::create(Animation* animation) {
    ENGINE_CHECK(animation, "Animate::create: null animation");
    auto* a = new AnimateAction(animation);
    a->autorelease();
    return a;
}

}  // namespace engine
