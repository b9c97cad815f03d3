#pragma once
// What one scene, with every template it uses, may ask the engine to build. Real levels stay far
// below (the largest: about 300 objects, 650 components, 90 colliders, strings under 100 bytes,
// lists of 5); the bounds are there so that a few small files, templates using templates, cannot
// ask for gigabytes or minutes. Each is refused with one line naming the file and the bound.
#include <cstddef>

namespace engine {

struct SceneBudget {
    static constexpr std::size_t kObjects = 20000;          // once its templates are expanded
    static constexpr std::size_t kComponents = 60000;       // over all its objects
    static constexpr std::size_t kObjectComponents = 64;    // on one object
    static constexpr std::size_t kColliders = 1000;         // every collider takes part in the overlap pass
    static constexpr std::size_t kStringBytes = 4096;       // an id, a name, a text or any field
    static constexpr std::size_t kListLength = 1024;        // any list in a field
};

}  // namespace engine
