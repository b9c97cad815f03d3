#pragma once
// How long cracked stone holds her, learnt as a player learns it: the stones she lands on are
// watched until they are seen to give way, and the shortest hold seen is the one to count on.
// Until one has given way under her eyes, it is not known.
#include <optional>
#include <vector>

#include "devtools/LevelSight.h"

namespace nilo {

class CrackWatcher {
public:
    // What this frame shows: the stone she stands on (null for none) and the ground still whole;
    // `seen` is the world the screen shows, so a stone that leaves it is not taken to have crumbled.
    void Saw(double now, const LevelSight& sight, const LevelSight::Piece* under, const engine::Rect& seen);

    std::optional<float> Hold() const { return hold_; }
    // Seconds since she first stood on this stone (0 for one she has not stood on).
    float TimeOn(const engine::SceneObject* stone, double now) const;

private:
    struct Watched {
        const engine::SceneObject* stone = nullptr;
        double since = 0;
        engine::Rect lastBox;
    };
    std::vector<Watched> watched_;
    std::optional<float> hold_;
};

}  // namespace nilo
