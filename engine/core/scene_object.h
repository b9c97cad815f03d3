#pragma once
// An object in a scene: name, tag, layer, active flag, transform, and its components.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/lookup_type.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class ComponentIndex;
class ObjectNameIndex;
class Scene;
class Engine;

// The component as a T, or null: what a dynamic_cast says, remembered per registered type.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        const bool is = c->IsLookupType(LookupTypeId<T>(), &CastsTo<T, Component>);
        return is ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

class SceneObject : public Lifetime {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer_ == layer) return;
        layer_ = layer;
        layerChanges_.fetch_add(1, std::memory_order_relaxed);
    }
    // Counts every change of any object's layer (the physics queries ask whether one came).
    static unsigned long long LayerChanges() { return layerChanges_.load(std::memory_order_relaxed); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    SceneObject* Parent() const;
    Scene* GetScene() const { return scene_; }
    // True while the object is part of a running scene (its components get callbacks).
    bool IsLive() const { return live_; }
    bool IsDestroyPending() const { return destroyPending_; }

    // Adds a component; on a live active object it gets OnCreate and OnEnabled at once.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (T* t = ComponentAs<T>(c.get()); t && !IsGone(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // The same into a list the caller keeps, so a per-frame walk allocates nothing once warm.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (auto& c : components_)
            if (T* t = ComponentAs<T>(c.get()); t && !IsGone(*c)) out.push_back(t);
    }
    // Depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (T* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (T* c = t->Object().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Every ContactCallback bit some component here listens for (a component being destroyed
    // still counts until it is gone).
    std::uint8_t ContactCallbacks() const { return contactCallbacks_; }

    // Called by Transform when the parent changes: the active state may follow the new parent.
    void OnParentChanged();

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend class ComponentIndex;
    friend class ObjectNameIndex;
    Component* Attach(std::unique_ptr<Component> c);
    static bool IsGone(const Component& c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (T* t = ComponentAs<T>(c.get()); t && !IsGone(*c)) out.push_back(t);
        for (Transform* child : transform_.Children())
            child->Object().CollectInChildren<T>(out, includeInactive);
    }
    // Recomputes activeInHierarchy for this subtree and delivers the callbacks that follow.
    void RefreshActive();
    // Takes a destroyed component out of the list (its memory goes with it).
    void RemoveComponent(const Component& c);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline std::atomic<unsigned long long> layerChanges_{0};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // false until the object is live
    bool live_ = false;
    bool destroyPending_ = false;
    bool named_ = false;  // listed in its engine's index of names
    std::uint8_t contactCallbacks_ = 0;
    std::uint64_t order_ = 0;  // when it joined its scene's list: the order of the scene's objects
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    Engine* engine_ = nullptr;
};

// A rising number for everything that joins a list whose order lookups keep (objects in a scene,
// components on an object).
std::uint64_t NextJoinOrder();

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace engine
