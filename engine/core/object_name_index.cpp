/*
 * Groups objects by name and tracks whether each group is still in world order. Adding and
 * renaming append to a group, marking it unsorted when the newcomer belongs before the last entry;
 * Sort restores the order. An object's named_ flag records membership, so adding twice changes
 * nothing.
 */
#include "engine/core/object_name_index.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

// The scene's load order decides first, then the object's own order_; an object without a scene
// counts as load order 0.
bool ObjectNameIndex::Before(const SceneObject& a, const SceneObject& b) {
    const std::uint64_t sa = a.scene_ ? a.scene_->loadOrder_ : 0;
    const std::uint64_t sb = b.scene_ ? b.scene_->loadOrder_ : 0;
    if (sa != sb) return sa < sb;
    return a.order_ < b.order_;
}

void ObjectNameIndex::Sort(Named& named) {
    std::stable_sort(named.objects.begin(), named.objects.end(),
                     [](const SceneObject* a, const SceneObject* b) { return Before(*a, *b); });
    named.unsorted = false;
}

void ObjectNameIndex::Add(SceneObject& object) {
    if (object.named_) return;
    object.named_ = true;
    Take(object, object.Name());
}

void ObjectNameIndex::Take(SceneObject& object, const std::string& name) {
    Named& named = byName_[name];
    // New objects come last in the world's order; one renamed or made live late may not.
    if (!named.objects.empty() && Before(object, *named.objects.back())) named.unsorted = true;
    named.objects.push_back(&object);
}

// Call after the name has changed: before locates the old group, Name() the new one.
void ObjectNameIndex::Renamed(SceneObject& object, const std::string& before) {
    if (!object.named_) return;
    if (auto it = byName_.find(before); it != byName_.end()) {
        std::erase(it->second.objects, &object);
        if (it->second.objects.empty()) byName_.erase(it);
    }
    Take(object, object.Name());
}

void ObjectNameIndex::Remove(const std::unordered_set<SceneObject*>& doomed) {
    // One sweep per name touched: a scene of thousands of same-named objects goes in one pass.
    using Entry = std::map<std::string, Named, std::less<>>::iterator;
    std::vector<Entry> touched;
    for (SceneObject* o : doomed) {
        if (!o->named_) continue;
        // The doomed objects must still exist here, since their flags and names are read.
        o->named_ = false;
        if (auto it = byName_.find(o->Name()); it != byName_.end()) touched.push_back(it);
    }
    // Map iterators have no order of their own, so entry addresses bring repeats together for
    // unique. A repeat left in would be used after its group was erased.
    const auto byAddress = [](const Entry& a, const Entry& b) { return &*a < &*b; };
    std::sort(touched.begin(), touched.end(), byAddress);
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (auto it : touched) {
        std::erase_if(it->second.objects, [&](SceneObject* o) { return doomed.count(o) > 0; });
        if (it->second.objects.empty()) byName_.erase(it);
    }
}

void ObjectNameIndex::OrderChanged() {
    for (auto& [name, named] : byName_) named.unsorted = true;
}

}  // namespace engine
