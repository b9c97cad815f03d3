/*
 * Keeps one list of components per looked-up type, built on first request and then updated as
 * components come and go. Updates append at the end and at most mark a list unsorted; the sort
 * itself waits until Of next reads that list. Many additions between two reads therefore cost one
 * sort.
 */
#include "engine/core/component_index.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

bool ComponentIndex::Before(const Component& a, const Component& b) {
    const SceneObject& oa = *a.object_;
    const SceneObject& ob = *b.object_;
    if (&oa != &ob) {
        // Scene load order decides first, then the object's order in its scene, then the
        // component's order in its object. An object without a scene counts as 0 and sorts to the
        // front.
        const std::uint64_t sa = oa.scene_ ? oa.scene_->loadOrder_ : 0;
        const std::uint64_t sb = ob.scene_ ? ob.scene_->loadOrder_ : 0;
        if (sa != sb) return sa < sb;
        return oa.order_ < ob.order_;
    }
    return a.order_ < b.order_;
}

void ComponentIndex::Sort(List& list) {
    std::stable_sort(list.members.begin(), list.members.end(),
                     [](const Component* a, const Component* b) { return Before(*a, *b); });
    list.unsorted = false;
}

const std::vector<Component*>& ComponentIndex::Of(int lookupId, Match isA, const std::vector<Component*>& all) {
    if (lookupId >= static_cast<int>(byId_.size())) byId_.resize(static_cast<size_t>(lookupId) + 1);
    // The lists live behind unique_ptr, so growing byId_ moves only the pointers and the addresses
    // kept in lists_ stay valid.
    std::unique_ptr<List>& slot = byId_[static_cast<size_t>(lookupId)];
    if (!slot) {
        slot = std::make_unique<List>();
        slot->lookupId = lookupId;
        slot->isA = isA;
        for (Component* c : all)
            if (c && !c->destroyed_ && c->IsLookupType(lookupId, isA)) slot->members.push_back(c);
        // The source vector is in the caller's order, which need not be the world's, so a new list
        // is sorted before its first use.
        slot->unsorted = true;
        lists_.push_back(slot.get());
    }
    if (slot->unsorted) Sort(*slot);
    return slot->members;
}

// Comparing with the last member is enough. If the list ends with order 7 in one scene, an object
// of order 9 keeps it sorted and one of order 5 marks it; a list already marked stays marked.
void ComponentIndex::Add(Component& c) {
    for (List* list : lists_) {
        if (!c.IsLookupType(list->lookupId, list->isA)) continue;
        // New objects come last in the world's order; a component added to an older object does not.
        if (!list->members.empty() && Before(c, *list->members.back())) list->unsorted = true;
        list->members.push_back(&c);
    }
}

void ComponentIndex::Remove(const Component& c) {
    for (List* list : lists_)
        if (c.IsLookupType(list->lookupId, list->isA)) std::erase(list->members, &c);
}

void ComponentIndex::RemoveDestroyed() {
    // Reads destroyed_ through the pointers, so it has to run while the components still exist.
    // One sweep per list handles a whole batch.
    for (List* list : lists_) std::erase_if(list->members, [](const Component* c) { return c->destroyed_; });
}

void ComponentIndex::OrderChanged() {
    for (List* list : lists_) list->unsorted = true;
}

}  // namespace engine
