// Reference counting with deferred release inside callbacks, weak references and the
// autorelease pool.
#include "Ref.h"

#include "Log.h"

#include <deque>
#include <vector>

namespace engine {
namespace {

int g_scopeDepth = 0;
std::deque<Ref*> g_pendingRelease;
std::vector<Ref*> g_pool;

}  // namespace

Ref::~Ref() {
    if (m_alive) *m_alive = false;
}

void Ref::retain() {
    ENGINE_CHECK(m_refCount > 0, "retain of a destroyed object");
    ++m_refCount;
}

void Ref::release() {
    ENGINE_CHECK(m_refCount > 0, "release of an object whose count is already 0");
    if (--m_refCount > 0) return;
    if (g_scopeDepth > 0) {
        if (!m_releasePending) {
            m_releasePending = true;
            g_pendingRelease.push_back(this);
        }
        return;
    }
    delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

WeakRefBase::WeakRefBase(Ref* r) : m_ptr(r) {
    if (!r) return;
    if (!r->m_alive) r->m_alive = std::make_shared<bool>(true);
    m_alive = r->m_alive;
}

CallbackScope::CallbackScope() { ++g_scopeDepth; }

CallbackScope::~CallbackScope() {
    if (g_scopeDepth > 1) {
        --g_scopeDepth;
        return;
    }
    // The scope stays open while draining, so releases made by destructors join this same
    // drain in FIFO order instead of recursing.
    while (!g_pendingRelease.empty()) {
        Ref* r = g_pendingRelease.front();
        g_pendingRelease.pop_front();
        r->m_releasePending = false;
        // Retained again after it reached zero (re-added elsewhere): it lives on.
        if (r->m_refCount == 0) delete r;
    }
    --g_scopeDepth;
}

bool CallbackScope::active() { return g_scopeDepth > 0; }

namespace AutoreleasePool {

void add(Ref* r) {
    if (r) g_pool.push_back(r);
}

void drain() {
    // Objects autoreleased by destructors during the drain wait for the next one.
    std::vector<Ref*> batch;
    batch.swap(g_pool);
    for (Ref* r : batch) r->release();
}

}  // namespace AutoreleasePool
}  // namespace engine
