// Animations hold their frames; the cache holds one reference per name.
#include "Animation.h"

#include "Log.h"
#include "SpriteFrame.h"

namespace engine {

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
    Animation* anim = new Animation();
    for (SpriteFrame* f : frames) {
        // A null frame stops here, before it could be dereferenced by the retain.
        ENGINE_CHECK(f, "null sprite frame in an animation");
        // Each listing takes its own reference, so a frame that appears twice is retained twice
        // and released twice by the destructor.
        f->retain();
    }
    anim->m_frames = frames;
    anim->m_delay = delayPerUnit;
    anim->autorelease();
    return anim;
}

Animation::~Animation() {
    for (SpriteFrame* f : m_frames) f->release();
}

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache cache;
    return &cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    ENGINE_CHECK(animation, "null animation added to the cache");
    // Retained before the old entry goes, so adding the same animation again under its own name
    // cannot destroy it in between. A new name starts with a null slot, hence the test below.
    animation->retain();
    Animation*& slot = m_animations[name];
    Animation* old = slot;
    slot = animation;
    if (old) old->release();
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = m_animations.find(name);
    return it == m_animations.end() ? nullptr : it->second;
}

void AnimationCache::clear() {
    std::map<std::string, Animation*> dropped;
    // The map is already empty when the first release runs.
    dropped.swap(m_animations);
    for (auto& [name, a] : dropped) a->release();
}

}  // namespace engine
