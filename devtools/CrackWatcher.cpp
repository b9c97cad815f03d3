#include "devtools/CrackWatcher.h"

#include <algorithm>

namespace nilo {

namespace {

constexpr float kWellInside = 0.5f;  // a stone gone this far inside the screen's edge gave way

}  // namespace

void CrackWatcher::Saw(double now, const LevelSight& sight, const LevelSight::Piece* under, const engine::Rect& seen) {
    if (under && under->cracked && std::none_of(watched_.begin(), watched_.end(), [&](const Watched& w) { return w.stone == under->identity; }))
        watched_.push_back({under->identity, now, under->box});
    for (auto w = watched_.begin(); w != watched_.end();) {
        const auto piece = std::find_if(sight.ground.begin(), sight.ground.end(),
                                        [&](const LevelSight::Piece& p) { return p.identity == w->stone; });
        if (piece != sight.ground.end()) {
            w->lastBox = piece->box;
            ++w;
            continue;
        }
        // Gone from the screen: it gave way, unless it was only carried out of view.
        if (w->lastBox.x > seen.x + kWellInside) {
            const float held = static_cast<float>(now - w->since);
            hold_ = hold_ ? std::min(*hold_, held) : held;
        }
        w = watched_.erase(w);
    }
}

float CrackWatcher::TimeOn(const engine::SceneObject* stone, double now) const {
    for (const Watched& w : watched_)
        if (w.stone == stone) return static_cast<float>(now - w.since);
    return 0;
}

}  // namespace nilo
