#pragma once
// Position, rotation (degrees about z) and scale of a scene object, relative to its parent.
#include <string_view>
#include <vector>

#include "engine/core/vec.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; Touch(); }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; Touch(); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; Touch(); }

    // World space.
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    void Translate(Vec3 delta) { SetPosition(Position() + delta); }
    float Rotation() const;
    void SetRotation(float degrees);
    Vec3 LossyScale() const;
    Vec2 TransformPoint(Vec2 local) const;         // local → world
    Vec2 InverseTransformPoint(Vec2 world) const;  // world → local

    Transform* Parent() const { return parent_; }
    // keepWorld: the object stays where it is in the world (its local values change).
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    Transform* Child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Direct child by object name, or a path "a/b/c".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    Transform& Root();

    // Stamped on every local change (and on a new parent) from one clock that only rises, so a
    // stamp no later than one taken before means nothing in this transform changed since.
    unsigned long long Version() const { return version_; }
    // The latest stamp given to any transform: nothing anywhere moved since a moment at which
    // this was the same.
    static unsigned long long LatestStamp();
    // Rises whenever any transform's list of children or any object's name changes (what Find
    // reads), so a child found by its path stays the answer while this stands still.
    static unsigned long long HierarchyStamp();
    // The latest stamp of this transform and its parents: the world pose may have changed since
    // a moment only if this is later than WorldVersion() was then.
    unsigned long long WorldVersion() const {
        unsigned long long v = version_;
        for (const Transform* t = parent_; t; t = t->parent_) v = v > t->version_ ? v : t->version_;
        return v;
    }

private:
    friend class SceneObject;
    friend class Engine;
    void DetachFromParent();
    void Touch();
    float WorldZ() const;
    static void HierarchyChanged();

    SceneObject& owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned long long version_ = 0;
};

}  // namespace engine
