// Base of everything the game can destroy or hold a reference to, and Ref<T>, a reference that reads as null
// once its object has been destroyed.
#pragma once

#include <memory>
#include <type_traits>

namespace Engine {

// Shared between an object and every Ref to it; outlives the object.
struct LiveFlag {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    // False once the object's destruction has taken effect (end of frame for entities and components).
    bool IsAlive() const { return live_->alive; }
    const std::shared_ptr<LiveFlag>& liveFlag() const { return live_; }

protected:
    friend class Entity;
    friend class Scene;
    friend void DestroyImmediate(Object* o);
    void MarkDestroyed() { live_->alive = false; }

private:
    std::shared_ptr<LiveFlag> live_;
    int instanceId_;
};

// A non-owning reference. get() gives nullptr after the object was destroyed, so liveness tests read naturally:
// `if (target) target->Fire();`
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), flag_(p ? p->liveFlag() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.get()), flag_(o.get() ? o.get()->liveFlag() : nullptr) {}

    T* get() const { return (flag_ && flag_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    void reset() {
        ptr_ = nullptr;
        flag_.reset();
    }
    // True when this ever pointed at something, even if it is gone now.
    bool WasSet() const { return flag_ != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LiveFlag> flag_;
};

}  // namespace Engine
