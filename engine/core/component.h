#pragma once
// Base of every behaviour attached to a scene object. The engine calls the virtual callbacks at fixed
// moments of the frame:
//   OnCreate        once, when the object is first active (at creation for an active object)
//   OnEnabled       each time the component becomes active and enabled
//   OnFirstActive   once, just before its first physics-step, frame or late-frame callback, so
//                   always before the first drawing that shows it
//   OnPhysicsStep   every physics step; OnFrame / OnLateFrame every frame
//   OnTrigger*/OnCollision*   after the physics step that saw the contact
//   OnDisabled      each time it stops being active and enabled (also before destruction)
//   OnDestroyed     once, at the end of the frame it was destroyed in
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;
class Engine;
class Collider;
class ComponentIndex;
struct TypeInfo;

// The contact callbacks, one bit each: a type's registration records which of them it overrides, so
// the physics delivers a contact only to components that listen for it.
enum ContactCallback : std::uint8_t {
    kTriggerEnter = 1 << 0,
    kTriggerStay = 1 << 1,
    kTriggerExit = 1 << 2,
    kCollisionEnter = 1 << 3,
    kCollisionStay = 1 << 4,
    kCollisionExit = 1 << 5,
    kAllContactCallbacks = 0x3f,
};

// The callbacks the frame loop calls on every live component, one bit each: a type's registration
// records which of them it overrides, so each pass visits only the components that have one.
enum FrameCallback : std::uint8_t {
    kPhysicsStepCallback = 1 << 0,
    kFrameCallback = 1 << 1,
    kLateFrameCallback = 1 << 2,
    kAllFrameCallbacks = 0x7,
};

class Component : public Lifetime {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    const std::string& Name() const;
    const std::string& Tag() const;
    Engine& GetEngine() const;
    const TypeInfo* Type() const { return type_; }
    const std::string& TypeName() const;
    // The ContactCallback bits this component's type overrides (all of them for an unregistered type).
    std::uint8_t ContactCallbacks() const;
    // The FrameCallback bits this component's type overrides (all of them for an unregistered type).
    std::uint8_t FrameCallbacks() const;
    // Whether this is a component of the looked-up type (engine/core/lookup_type.h). A registered
    // type keeps the answer once `isA` has given it, so lookups that run every frame do not cast.
    bool IsLookupType(int lookupId, bool (*isA)(const Component&)) const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, created, and not being destroyed.
    bool IsActiveAndEnabled() const { return inEnabledState_; }
    bool IsDestroyPending() const { return destroyPending_; }

    template <class T>
    T* GetComponent() const;

    // Routines and delayed calls owned by this component; all end when it is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    RoutineHandle Invoke(std::function<void()> fn, float delaySeconds);  // scaled time
    void CancelInvoke();
    bool IsInvoking() const;

    virtual void OnCreate() {}
    virtual void OnFirstActive() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collider&) {}
    virtual void OnCollisionStay(Collider&) {}
    virtual void OnCollisionExit(Collider&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnDestroyed() {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class ComponentIndex;
    // Brings the enabled state in line with the flags, delivering OnEnabled/OnDisabled.
    void RefreshEnabledState();

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool inEnabledState_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    bool registered_ = false;  // in the engine's callback list
    std::uint64_t order_ = 0;  // when it joined its object: the order of the object's components
};

}  // namespace engine

// Component::GetComponent is defined at the end of scene_object.h, where SceneObject is complete.
#include "engine/core/scene_object.h"
