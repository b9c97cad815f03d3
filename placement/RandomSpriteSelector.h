#pragma once
// Gives a decoration a sprite drawn from a list, reproducibly for a given order of creation: the k-th
// selector created since the program started draws with the seed 7 + 2k.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SpriteRenderer;
class SpriteMask;
}  // namespace engine

namespace nilo {

class RandomSpriteSelector : public engine::Component {
public:
    // Lives for the whole program run, across levels.
    static inline int seed = 7;

    // Designer-set.
    std::vector<std::string> sprites;  // sprite names
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<engine::SpriteMask> mask;  // found beside `sprite` when empty

    void OnCreate() override;

private:
    engine::Routine ChangeSpriteToRandom();
};

}  // namespace nilo
