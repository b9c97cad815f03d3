#pragma once
// The pool of platforms the player can still pick: one first-in-first-out queue per height, heights
// kept in the order they were first added. The set owns no platform; the queues refer to scene objects.
#include <deque>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace nilo {

class PlatformSet {
public:
    using Queue = std::deque<engine::Ref<engine::SceneObject>>;

    engine::Event<int> OnPlatformListChanged;
    engine::Event<int> OnPlatformRemoved;

    void AddOneElementToList(engine::SceneObject* element, int height);
    void AddElementList(const std::vector<engine::SceneObject*>& list, int height);
    void AddElementList(const Queue& list, int height);
    void ClearElementList(int height);
    int GetListCount(int height) const;
    // The live queue of a height, or null when the height is absent.
    const Queue* GetList(int height) const;
    engine::SceneObject* PullPlatform(int height);
    // Whether the platform waits in any queue (a laid one does not).
    bool Contains(const engine::SceneObject* element) const;

    // Heights in first-added order, with their queues.
    const std::vector<std::pair<int, Queue>>& Entries() const { return platforms; }

private:
    Queue* Find(int height);
    std::vector<std::pair<int, Queue>> platforms;
};

}  // namespace nilo
