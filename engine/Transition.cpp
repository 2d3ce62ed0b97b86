// The cross-fade and move-in-from-the-left transitions.
#include "Transition.h"

#include "Director.h"
#include "Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps two scenes alive and draws both while a clock runs. initWithDuration retains the incoming
// scene, start takes the outgoing one and resets the clock, advance adds time, and drawing only
// reads the progress. Each subclass chooses in drawScenes which scene is drawn last, on top.
TransitionScene::~TransitionScene() {
    if (m_in) m_in->release();
    if (m_out) m_out->release();
}

bool TransitionScene::initWithDuration(float d, Scene* in) {
    if (!Scene::init()) return false;
    m_duration = d;
    m_in = in;
    // The scene must not be null; both create functions turn null away first.
    m_in->retain();
    return true;
}

void TransitionScene::start(Scene* outgoing) {
    // Retained before the old one is released, so passing the same scene again does not destroy
    // it.
    if (outgoing) outgoing->retain();
    if (m_out) m_out->release();
    m_out = outgoing;
    m_elapsed = 0;
}

void TransitionScene::advance(double dt) { m_elapsed += dt; }

bool TransitionScene::isFinished() const { return m_elapsed >= m_duration - 1e-6; }

double TransitionScene::getProgress() const {
    // A zero duration counts as complete, which also avoids dividing by zero.
    if (m_duration <= 0.f) return 1.0;
    return std::min(1.0, m_elapsed / m_duration);
}

void TransitionScene::visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity) {
    // Its own camera draws nothing, so only the two scenes show.
    if (isVisible()) drawScenes(renderer, parentToWorld, parentOpacity);
}

Scene* TransitionCrossFade::create(float d, Scene* in) {
    if (!in) return nullptr;
    auto* t = new TransitionCrossFade();
    if (!t->initWithDuration(d, in)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

void TransitionCrossFade::drawScenes(Renderer& renderer, const Affine& parentToWorld, uint8_t opacity) {
    getInScene()->visit(renderer, parentToWorld, opacity);
    if (!getOutScene()) return;
    // The fade is applied once to the whole group, not node by node. At progress 0.25 its opacity
    // is 255 * 0.75, rounded to 191.
    renderer.beginGroup();
    getOutScene()->visit(renderer, parentToWorld, opacity);
    renderer.endGroup(static_cast<uint8_t>(std::lround(255.0 * (1.0 - getProgress()))));
}

Scene* TransitionMoveInL::create(float d, Scene* in) {
    if (!in) return nullptr;
    auto* t = new TransitionMoveInL();
    if (!t->initWithDuration(d, in)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

void TransitionMoveInL::drawScenes(Renderer& renderer, const Affine& parentToWorld, uint8_t opacity) {
    if (getOutScene()) getOutScene()->visit(renderer, parentToWorld, opacity);
    const float width = Director::getInstance()->getWinSize().width;
    // At progress 0.25 and width 800, x is -600.
    const float x = -width * static_cast<float>(1.0 - getProgress());
    getInScene()->visit(renderer, parentToWorld * Affine::translation(x, 0.f), opacity);
}

}  // namespace engine
