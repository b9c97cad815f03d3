/*
 * Works out world poses on demand by walking up the parent links. No world value is cached, so
 * moving a parent carries its children along without writing to them. World setters convert their
 * argument into the parent's space and go through the local setters, which stamp the transform.
 * Two process-wide counters, one for pose stamps and one for child lists and names, let callers
 * tell whether a remembered result still holds.
 */
#include "engine/core/assert.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/scene_object.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

namespace {
// Shared by every thread that builds objects (background loads): stamps must only rise.
std::atomic<unsigned long long> g_stampClock{0};
}  // namespace

namespace {
std::atomic<unsigned long long> g_hierarchy{0};  // every thread that builds objects moves it
}  // namespace

unsigned long long Transform::HierarchyStamp() { return g_hierarchy.load(std::memory_order_relaxed); }
void Transform::HierarchyChanged() { g_hierarchy.fetch_add(1, std::memory_order_relaxed); }

// fetch_add returns the old count, so adding 1 makes this stamp the value LatestStamp() reads
// right after. The first stamp is 1, leaving 0 for a transform never touched.
void Transform::Touch() { version_ = g_stampClock.fetch_add(1, std::memory_order_relaxed) + 1; }

unsigned long long Transform::LatestStamp() { return g_stampClock.load(std::memory_order_relaxed); }

// Scale, then rotation, then offset, and the result is a point in the parent's space. With scale
// 2, rotation 90 and position (5, 0), local (1, 0) becomes (2, 0), (0, 2), then (5, 2).
Vec2 Transform::TransformPoint(Vec2 local) const {
    Vec2 p{local.x * localScale_.x, local.y * localScale_.y};
    p = Rotate(p, localRotation_) + localPosition_.xy();
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, starting from the root. An axis with zero scale gives 0
// instead of dividing by zero.
Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    Vec2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition_.xy(), -localRotation_);
    return {localScale_.x != 0 ? p.x / localScale_.x : 0, localScale_.y != 0 ? p.y / localScale_.y : 0};
}

Vec3 Transform::Position() const {
    if (!parent_) return localPosition_;
    Vec2 xy = parent_->TransformPoint(localPosition_.xy());
    return {xy.x, xy.y, parent_->WorldZ() + localPosition_.z};
}

float Transform::WorldZ() const {
    // The sum from the root down, as Position() adds it.
    return parent_ ? parent_->WorldZ() + localPosition_.z : localPosition_.z;
}

void Transform::SetPosition(Vec3 p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    Vec2 xy = parent_->InverseTransformPoint(p.xy());
    SetLocalPosition({xy.x, xy.y, p.z - parent_->Position().z});
}

// A plain sum, not wrapped: local 350 under a parent at 20 reads 370.
float Transform::Rotation() const { return parent_ ? parent_->Rotation() + localRotation_ : localRotation_; }

void Transform::SetRotation(float degrees) {
    SetLocalRotation(parent_ ? degrees - parent_->Rotation() : degrees);
}

Vec3 Transform::LossyScale() const {
    if (!parent_) return localScale_;
    Vec3 ps = parent_->LossyScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    HierarchyChanged();
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    NILO_ASSERT(!parent || !parent->IsChildOf(*this), "a transform made a child of its own child");
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // Read before detaching, because these values are computed through the old parent.
    Vec3 world = Position();
    float worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    HierarchyChanged();
    if (keepWorld) {
        SetPosition(world);
        SetRotation(worldRot);
        if (parent) {
            Vec3 ps = parent->LossyScale();
            // World scale 6 under a parent scale of 2 gives local 3. This write bypasses
            // SetLocalScale, so the Touch() below stamps it.
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localScale_ = worldScale;
        }
    }
    // Needed without keepWorld too: the local values stay, but the world pose may move. It comes
    // before the owner is told, since that can run component callbacks.
    Touch();
    owner_.OnParentChanged();
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts among the other siblings, as this one is already out: in A, B, C, moving A
    // to 1 gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    HierarchyChanged();
}

// An empty path returns this transform. Among children with the same name the first in sibling
// order wins, with no backtracking if the rest of the path fails there.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_.Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace engine
