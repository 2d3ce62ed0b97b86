// Frames with one delay each, played once per loop; and the named animation cache.
#pragma once

#include "Ref.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class SpriteFrame;

class Animation : public Ref {
public:
    // Autoreleased; retains the frames (a null frame is a hard check).
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit);
    ~Animation() override;
    const std::vector<SpriteFrame*>& getFrames() const { return m_frames; }
    float getDelayPerUnit() const { return m_delay; }
    float getDuration() const { return m_delay * static_cast<float>(m_frames.size()); }

private:
    Animation() = default;
    std::vector<SpriteFrame*> m_frames;
    float m_delay = 0.f;
};

// Holds one reference per name. Nothing but tests empties it; adding a name again replaces the entry.
class AnimationCache {
public:
    static AnimationCache* getInstance();
    void addAnimation(Animation* animation, const std::string& name);
    // Null when there is none.
    Animation* getAnimation(const std::string& name) const;
    // Tests only.
    void clear();

private:
    std::map<std::string, Animation*> m_animations;
};

}  // namespace engine
