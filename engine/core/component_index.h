#pragma once
// The live components by the type they are looked up as, so a lookup by type over the whole world
// reads one list instead of visiting every object. A list is made the first time its type is asked
// for and follows every component that comes or goes from then on.
//
// A list keeps the world's order, the order a walk over the objects finds them in: scenes in load
// order with the persistent scene last, objects in their scene's order, components in their
// object's order. Components destroyed during the frame stay listed until the end-of-frame sweep;
// readers skip them.
#include <memory>
#include <vector>

namespace engine {

class Component;

class ComponentIndex {
public:
    using Match = bool (*)(const Component&);

    // The components that are of the looked-up type, in world order; `all` is every live component,
    // read once to start the list.
    const std::vector<Component*>& Of(int lookupId, Match isA, const std::vector<Component*>& all);
    void Add(Component& c);
    void Remove(const Component& c);
    // Drops every component marked destroyed, before their memory goes.
    void RemoveDestroyed();
    // Objects moved to another scene: the lists are put back in order when next read.
    void OrderChanged();

private:
    struct List {
        int lookupId = 0;
        Match isA = nullptr;
        std::vector<Component*> members;
        bool unsorted = false;
    };
    static bool Before(const Component& a, const Component& b);
    static void Sort(List& list);

    std::vector<std::unique_ptr<List>> byId_;  // by lookup id; null where nobody asked
    std::vector<List*> lists_;                 // the ones made, for the updates
};

}  // namespace engine
