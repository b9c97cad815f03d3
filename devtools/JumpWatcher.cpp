#include "devtools/JumpWatcher.h"

#include <algorithm>
#include <cmath>

namespace nilo {

namespace {

constexpr float kLongestJump = 2.0f;    // seconds: a jump is over by then, whatever was seen
constexpr float kTakeOffWait = 0.25f;   // no rise by then: the press was not taken
constexpr float kTakenRise = 0.3f;      // a rise this high is a jump, not a bump
constexpr float kLearntHeight = 0.5f;   // a jump lower than this was cut short: not her jump
constexpr float kGuessedRise = 0.4f;    // seconds to any height before a jump was seen
constexpr float kGuessedFall = 0.8f;
constexpr float kStill = 0.01f;         // coming down, she moved less than this in a frame: landed

// Time at which the arc, followed from its start, first passes dy going the arc's way.
float TimeAt(const std::vector<std::pair<float, float>>& arc, float dy, bool rising) {
    for (size_t i = 1; i < arc.size(); ++i) {
        const auto [t0, h0] = arc[i - 1];
        const auto [t1, h1] = arc[i];
        if (rising ? h1 >= dy : h1 <= dy) return h1 != h0 ? t0 + (t1 - t0) * (dy - h0) / (h1 - h0) : t1;
    }
    return arc.back().first;
}

size_t TopOf(const std::vector<std::pair<float, float>>& arc) {
    size_t top = 0;
    for (size_t i = 1; i < arc.size(); ++i)
        if (arc[i].second > arc[top].second) top = i;
    return top;
}

}  // namespace

void JumpWatcher::Pressed(double now, float y) {
    if (watching_) return;
    watching_ = true;
    practised_ = true;
    pressedAt_ = now;
    pressedY_ = y;
    watched_.assign(1, {0.0f, 0.0f});
}

void JumpWatcher::Saw(double now, float y, bool hidden) {
    if (!watching_) return;
    const float t = static_cast<float>(now - pressedAt_);
    const float rise = y - pressedY_;
    if (t <= 0) return;
    if (hidden || t > kLongestJump) return Finish();
    const float top = watched_[TopOf(watched_)].second;
    if (t > kTakeOffWait && top < kTakenRise) {
        // The press was not taken (she was not standing after all): try again when she stands.
        watching_ = false;
        practised_ = Learnt();
        return;
    }
    // Come down and stopped, or below where she took off: the jump is over.
    const bool falling = top > kTakenRise && rise < top - 0.02f;
    if (falling && (std::abs(rise - watched_.back().second) < kStill || rise < 0)) {
        watched_.push_back({t, rise});
        return Finish();
    }
    watched_.push_back({t, rise});
}

void JumpWatcher::Finish() {
    watching_ = false;
    const size_t top = TopOf(watched_);
    if (watched_[top].second <= kLearntHeight || top + 1 >= watched_.size()) return;  // not seen to its top
    Arc rise(watched_.begin(), watched_.begin() + static_cast<long>(top) + 1);
    // Her stride shakes the drawn centre: what rises is read as the highest point so far.
    for (size_t i = 1; i < rise.size(); ++i) rise[i].second = std::max(rise[i].second, rise[i - 1].second);
    rise_ = std::move(rise);
    Arc fall(watched_.begin() + static_cast<long>(top), watched_.end());
    if (fall_.empty() || fall.back().second <= fall_.back().second) fall_ = std::move(fall);
}

float JumpWatcher::TimeToRise(float dy) const { return rise_.empty() ? kGuessedRise : TimeAt(rise_, dy, true); }

float JumpWatcher::TimeToFallTo(float dy) const { return fall_.empty() ? kGuessedFall : TimeAt(fall_, dy, false); }

}  // namespace nilo
