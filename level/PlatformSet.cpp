/*
 * Keeps the queues in a small vector searched by height, which preserves the order in which
 * heights first came. Platforms join at the back and are pulled from the front. Each change is
 * made before its event is raised, so listeners read the new queue.
 */
#include "level/PlatformSet.h"

#include <algorithm>

#include "placement/Platform.h"  // up a floor: the pool gives each platform it takes the height of its queue

namespace nilo {

PlatformSet::Queue* PlatformSet::Find(int height) {
    for (auto& [h, q] : platforms)
        if (h == height) return &q;
    return nullptr;
}

void PlatformSet::AddOneElementToList(engine::SceneObject* element, int height) {
    if (!element) return;
    if (auto* p = element->GetComponent<Platform>()) p->height = height;
    Queue* q = Find(height);
    if (!q) {
        platforms.emplace_back(height, Queue{});
        // Taken after the insertion, since growing the vector can move the queues.
        q = &platforms.back().second;
    }
    q->emplace_back(element);
    OnPlatformListChanged.Raise(height);
}

void PlatformSet::AddElementList(const std::vector<engine::SceneObject*>& list, int height) {
    for (auto* e : list) AddOneElementToList(e, height);
}

void PlatformSet::AddElementList(const Queue& list, int height) {
    // A copy: the list may be the very queue that grows.
    Queue copy = list;
    for (auto& e : copy) AddOneElementToList(e.Get(), height);
}

// Removes the whole entry, so the height, if added again, goes to the end of the order. The event
// is raised even when the height was absent.
void PlatformSet::ClearElementList(int height) {
    std::erase_if(platforms, [height](auto& e) { return e.first == height; });
    OnPlatformListChanged.Raise(height);
}

int PlatformSet::GetListCount(int height) const {
    const Queue* q = GetList(height);
    return q ? static_cast<int>(q->size()) : 0;
}

const PlatformSet::Queue* PlatformSet::GetList(int height) const {
    for (auto& [h, q] : platforms)
        if (h == height) return &q;
    return nullptr;
}

bool PlatformSet::Contains(const engine::SceneObject* element) const {
    if (!element) return false;
    for (auto& [h, q] : platforms)
        for (auto& e : q)
            if (e.Get() == element) return true;
    return false;
}

// Null means an absent height, an empty queue or an empty reference at the front. A drained queue
// keeps its entry and so its place in the order.
engine::SceneObject* PlatformSet::PullPlatform(int height) {
    Queue* q = Find(height);
    if (!q || q->empty()) return nullptr;
    engine::SceneObject* front = q->front().Get();
    q->pop_front();
    OnPlatformRemoved.Raise(height);
    return front;
}

}  // namespace nilo
