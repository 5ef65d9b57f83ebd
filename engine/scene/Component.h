// Behaviour attached to an entity: the frame loop calls its hooks (Awake, OnEnable, Start, Update, FixedUpdate,
// LateUpdate, OnGUI, OnDisable, OnDestroy) and it can run routines that span frames.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Routine.h"

#include <string>
#include <vector>

namespace Engine {

class Entity;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Entity* entity() const { return entity_; }
    Transform& transform() const;

    // A disabled component gets no frame hooks, but its methods can still be called and its routines keep running.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // The registered type name ("AssetLoader"); components that are not registered report their C++ type.
    virtual std::string TypeName() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Runs the routine at once up to its first wait; it then resumes once per frame until it ends, is stopped,
    // or this component is destroyed or its entity deactivated.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(const RoutineHandle& h);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The default bodies mark themselves as not overridden, so the loop stops calling them.
    virtual void Update() { SkipHook(kNoUpdate); }
    virtual void FixedUpdate() { SkipHook(kNoFixedUpdate); }
    virtual void LateUpdate() { SkipHook(kNoLateUpdate); }
    virtual void OnGUI() { SkipHook(kNoOnGUI); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& c) {}
    virtual void OnCollisionStay(const Collision& c) {}
    virtual void OnCollisionExit(const Collision& c) {}

private:
    friend class Entity;
    friend class Runtime;
    friend class ComponentSet;
    friend void Destroy(Object* o, float delay);
    friend void DestroyImmediate(Object* o);

    Entity* entity_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableSent_ = false;  // OnEnable delivered and OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    std::size_t slot_ = 0;  // index in the frame loop's component list

public:
    enum : unsigned char { kNoUpdate = 1, kNoFixedUpdate = 2, kNoLateUpdate = 4, kNoOnGUI = 8 };
    bool HookSkipped(unsigned char bit) const { return (noHook_ & bit) != 0; }

private:
    unsigned char noHook_ = 0;
    // Marks a hook as not overridden, here and in the frame loop's list beside the component's slot.
    void SkipHook(unsigned char bit);
};

}  // namespace Engine

#include "engine/scene/Entity.h"

namespace Engine {
template <class T> T* Component::GetComponent() const { return entity_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return entity_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return entity_->GetComponentInParent<T>(); }
}  // namespace Engine
