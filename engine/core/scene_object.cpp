#include "engine/core/scene_object.h"

#include <atomic>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Components go first: their destructors may still look at the object.
    components_.clear();
}

void SceneObject::SetName(std::string name) {
    Transform::HierarchyChanged();  // a path through this object may now name another
    if (!named_) {
        name_ = std::move(name);
        return;
    }
    const std::string before = std::exchange(name_, std::move(name));
    engine_->names_.Renamed(*this, before);
}

SceneObject* SceneObject::Parent() const {
    return transform_.Parent() ? &transform_.Parent()->Object() : nullptr;
}

bool SceneObject::IsGone(const Component& c) { return c.destroyed_; }

namespace {
// Shared by every thread that builds objects (background loads): only the order matters.
std::atomic<std::uint64_t> g_joinOrder{0};
}  // namespace

std::uint64_t NextJoinOrder() { return g_joinOrder.fetch_add(1, std::memory_order_relaxed) + 1; }

Component* SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->order_ = NextJoinOrder();
    if (!raw->type_) raw->type_ = TypeRegistry::Instance().Find(std::type_index(typeid(*raw)));
    components_.push_back(std::move(c));
    contactCallbacks_ |= raw->ContactCallbacks();
    if (live_ && engine_) {
        engine_->Register(*raw);
        if (activeInHierarchy_) {
            raw->created_ = true;
            raw->OnCreate();
            raw->RefreshEnabledState();
        }
    }
    return raw;
}

void SceneObject::RemoveComponent(const Component& c) {
    std::erase_if(components_, [&c](auto& p) { return p.get() == &c; });
    contactCallbacks_ = 0;
    for (auto& p : components_) contactCallbacks_ |= p->ContactCallbacks();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void SceneObject::OnParentChanged() { RefreshActive(); }

void SceneObject::RefreshActive() {
    const SceneObject* parent = Parent();
    const bool now = live_ && activeSelf_ && (!parent || parent->activeInHierarchy_);
    const bool was = activeInHierarchy_;
    activeInHierarchy_ = now;
    if (now == was) return;  // the children depend only on our state and their own
    {
        // Index loop: a callback may add components to this object.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroyed_) continue;
            if (now && !c->created_ && !c->destroyPending_) {
                c->created_ = true;
                c->OnCreate();
            }
            c->RefreshEnabledState();
            // A callback may have switched us off again; the rest follows that state.
            if (activeInHierarchy_ != now) return;
        }
    }
    // Copy: a callback may reparent children.
    std::vector<Transform*> children = transform_.Children();
    for (Transform* child : children) child->Object().RefreshActive();
}

}  // namespace engine
