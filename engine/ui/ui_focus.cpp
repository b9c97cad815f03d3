#include "engine/ui/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

Vec2 Centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Reading order: rows from the top (centres within half a button's height are one row), then left
// to right.
bool ReadsBefore(const FocusTarget& a, const FocusTarget& b) {
    const Vec2 ca = Centre(a.screen), cb = Centre(b.screen);
    const float rowTolerance = std::min(a.screen.h, b.screen.h) / 2;
    if (std::fabs(ca.y - cb.y) > rowTolerance) return ca.y < cb.y;
    return ca.x < cb.x;
}

}  // namespace

const FocusTarget* UIFocus::Find(const std::vector<FocusTarget>& targets, const SceneObject* o) const {
    if (!o) return nullptr;
    for (const FocusTarget& t : targets)
        if (t.object == o) return &t;
    return nullptr;
}

const FocusTarget* UIFocus::Towards(const std::vector<FocusTarget>& targets, const FocusTarget& from,
                                    FocusMove move) const {
    const Vec2 c = Centre(from.screen);
    const FocusTarget* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const FocusTarget& t : targets) {
        if (&t == &from) continue;
        const Vec2 d = Centre(t.screen) - c;  // y down
        float along = 0, across = 0;
        switch (move) {
            case FocusMove::Up: along = -d.y, across = d.x; break;
            case FocusMove::Down: along = d.y, across = d.x; break;
            case FocusMove::Left: along = -d.x, across = d.y; break;
            case FocusMove::Right: along = d.x, across = d.y; break;
            default: return nullptr;
        }
        if (along <= 1) continue;  // not in that direction
        // Straight on is preferred to a nearer button off to the side.
        const float score = along + 2 * std::fabs(across);
        if (score < bestScore) bestScore = score, best = &t;
    }
    return best;
}

const FocusTarget* UIFocus::Step(const std::vector<FocusTarget>& targets, const FocusTarget& from, int by) const {
    std::vector<const FocusTarget*> order;
    for (const FocusTarget& t : targets) order.push_back(&t);
    std::stable_sort(order.begin(), order.end(), [](const FocusTarget* a, const FocusTarget* b) { return ReadsBefore(*a, *b); });
    const auto at = std::find(order.begin(), order.end(), &from);
    const int n = static_cast<int>(order.size());
    const int i = static_cast<int>(at - order.begin());
    return order[static_cast<size_t>(((i + by) % n + n) % n)];
}

SceneObject* UIFocus::Update(const std::vector<FocusTarget>& targets, const FocusInput& input) {
    if (input.pointerUsed) byKeys_ = false;

    // A panel or popup that opened: its first button (or the one it starts on) takes the focus
    // from whatever it covers.
    const FocusTarget* opened = nullptr;
    for (const FocusTarget& t : targets) {
        if (std::find(shownLastTime_.begin(), shownLastTime_.end(), t.object) != shownLastTime_.end()) continue;
        if (!opened || (t.startHere && !opened->startHere)) opened = &t;
    }
    const FocusTarget* current = Find(targets, focused_.Get());
    if (!current) current = opened ? opened : targets.empty() ? nullptr : &targets.front();
    shownLastTime_.clear();
    for (const FocusTarget& t : targets) shownLastTime_.push_back(t.object);
    focused_ = current ? current->object : nullptr;
    const bool wasByKeys = byKeys_;
    byKeys_ = byKeys_ || input.keysUsed || input.move != FocusMove::None || input.submit;
    if (!current) return nullptr;

    // After the pointer, the first move only shows where the focus is.
    if (input.move != FocusMove::None && wasByKeys) {
        const FocusTarget* to = input.move == FocusMove::Next       ? Step(targets, *current, 1)
                                : input.move == FocusMove::Previous ? Step(targets, *current, -1)
                                                                    : Towards(targets, *current, input.move);
        if (to) focused_ = to->object;
    }
    return input.submit ? focused_.Get() : nullptr;
}

}  // namespace engine
