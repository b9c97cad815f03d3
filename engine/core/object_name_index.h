#pragma once
// The live objects by name, so a lookup by name reads the few objects of that name instead of
// visiting every object of the world (the autoplayer looks for its buttons and panels every frame).
//
// A name's list keeps the world's order, the order a walk over the objects finds them in: scenes
// in load order with the persistent scene last, objects in their scene's order. Objects being
// destroyed stay listed until the engine's sweep; readers skip them.
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

class SceneObject;

class ObjectNameIndex {
public:
    // An object that became live, under its name.
    void Add(SceneObject& object);
    // A listed object took another name.
    void Renamed(SceneObject& object, const std::string& before);
    // Drops every listed object of the set, before their memory goes.
    void Remove(const std::unordered_set<SceneObject*>& doomed);
    // Objects moved to another scene: the lists are put back in order when next read.
    void OrderChanged();

    // The first object named `name`, in world order, that `wanted` accepts.
    template <class P>
    SceneObject* First(std::string_view name, P&& wanted) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : FirstIn(it->second, wanted);
    }
    // The first object whose name starts with `prefix`, in world order, that `wanted` accepts.
    template <class P>
    SceneObject* FirstStartingWith(std::string_view prefix, P&& wanted) const {
        SceneObject* best = nullptr;
        for (auto it = byName_.lower_bound(prefix); it != byName_.end() && it->first.starts_with(prefix); ++it)
            if (SceneObject* o = FirstIn(it->second, wanted); o && (!best || Before(*o, *best))) best = o;
        return best;
    }

    // Whether a walk over the world meets `a` before `b`.
    static bool Before(const SceneObject& a, const SceneObject& b);

private:
    struct Named {
        std::vector<SceneObject*> objects;
        bool unsorted = false;
    };
    template <class P>
    static SceneObject* FirstIn(Named& named, P& wanted) {
        if (named.unsorted) Sort(named);
        for (SceneObject* o : named.objects)
            if (wanted(*o)) return o;
        return nullptr;
    }
    static void Sort(Named& named);
    void Take(SceneObject& object, const std::string& name);

    mutable std::map<std::string, Named, std::less<>> byName_;
};

}  // namespace engine
