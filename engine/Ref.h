// Reference counting, the per-frame autorelease pool and the deferred release that lets a
// callback tear down the object that is calling it.
#pragma once

#include <memory>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference. At zero the object is destroyed at once, or, while a CallbackScope is
    // open, when the outermost scope closes (FIFO).
    void release();
    // Hands the initial reference to the autorelease pool, drained at the end of every frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_refCount; }

protected:
    Ref() = default;

private:
    friend class WeakRefBase;
    friend class CallbackScope;
    unsigned m_refCount = 1;
    bool m_releasePending = false;  // queued for the end of the outermost CallbackScope
    std::shared_ptr<bool> m_alive;  // made on first weak reference; set false by the destructor
};

// A pointer that reads null once its target has been destroyed.
class WeakRefBase {
public:
    WeakRefBase() = default;
    explicit WeakRefBase(Ref* r);
    Ref* getRef() const { return (m_alive && *m_alive) ? m_ptr : nullptr; }

private:
    Ref* m_ptr = nullptr;
    std::shared_ptr<bool> m_alive;
};

template <class T>
class WeakRef : public WeakRefBase {
public:
    WeakRef() = default;
    explicit WeakRef(T* p) : WeakRefBase(p) {}
    T* get() const { return static_cast<T*>(getRef()); }
};

// Opened around every call from the engine into game code (hooks, handlers, callbacks, the scene
// switch). Objects released to zero inside it are destroyed when the outermost scope closes.
class CallbackScope {
public:
    CallbackScope();
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
    static bool active();
};

namespace AutoreleasePool {
void add(Ref* r);
// Releases every object added since the last drain, in order.
void drain();
}  // namespace AutoreleasePool

}  // namespace engine
