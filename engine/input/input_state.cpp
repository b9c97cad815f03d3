/*
 * Collects raw input in a queue and turns it, once a frame, into held states and one-frame down
 * and up edges. BeginFrame clears the old edges and then applies the queued items in order. Key
 * and pad changes also move the hold counts of the named button they are bound to, and virtual
 * presses set a flag on it, so a named button has edges of its own. Repeated downs and unmatched
 * ups are filtered out on the way, which keeps counts and edges consistent.
 */
#include "engine/input/input_state.h"

#include <algorithm>

namespace engine {

InputState::InputState() {
    BindKey(Key::Space, "Jump");
    BindGamepadButton(GamepadButton::South, "Jump");
}

void InputState::QueueKey(Key key, bool down) {
    // The code is used as an index into keys_, where Count would lie one past the end.
    if (key == Key::Unknown || key == Key::Count) return;
    queue_.push_back({Kind::Key, static_cast<int>(key), down, {}, {}});
}

void InputState::QueueGamepadButton(GamepadButton button, bool down) {
    if (button == GamepadButton::Count) return;
    queue_.push_back({Kind::Pad, static_cast<int>(button), down, {}, {}});
}

void InputState::QueuePointer(const PointerEvent& event) { queue_.push_back({Kind::Pointer, 0, false, event, {}}); }

void InputState::QueueVirtualPress(const std::string& button) {
    queue_.push_back({Kind::VirtualPress, 0, true, {}, button});
}

void InputState::QueueVirtualRelease(const std::string& button) {
    queue_.push_back({Kind::VirtualRelease, 0, false, {}, button});
}

void InputState::QueueReleaseAll() { queue_.push_back({Kind::ReleaseAll, 0, false, {}, {}}); }

void InputState::BeginFrame() {
    // Only the edges are cleared; held states carry over until a release is applied.
    for (Edge& e : keys_) e.down = e.up = false;
    for (Edge& e : pad_) e.down = e.up = false;
    for (auto& [name, b] : buttons_) b.down = b.up = false;
    framePointers_.clear();
    anyDown_ = false;
    // Applying may queue nothing new, but keep the loop safe against it all the same.
    std::vector<Queued> queue;
    queue.swap(queue_);
    // Order matters: a down and an up in the same batch leave held false but both edges set, so a
    // quick tap between two frames is not lost.
    for (const Queued& q : queue) Apply(q);
}

// Sets an edge only when the button as a whole changes. With Space and South both driving Jump,
// pressing Space sets down, adding South sets nothing, and up comes only when the last of the two
// is let go.
void InputState::Press(NamedButton& b, bool wasHeld) {
    if (!wasHeld && b.Held()) b.down = true;
    if (wasHeld && !b.Held()) b.up = true;
}

void InputState::HoldNamed(const std::string& name, int NamedButton::*counter, int delta) {
    NamedButton& b = buttons_[name];
    bool wasHeld = b.Held();
    // Clamped for a key that was bound while already held: its release would take the count from 0
    // to -1, and the next press would only bring it back to 0 without a down edge.
    b.*counter = std::max(0, b.*counter + delta);
    Press(b, wasHeld);
}

// Virtual presses are a flag and not a count, so one release ends any number of presses of the
// same name.
void InputState::SetVirtual(const std::string& name, bool held) {
    NamedButton& b = buttons_[name];
    bool wasHeld = b.Held();
    b.virtualHeld = held;
    Press(b, wasHeld);
}

void InputState::Apply(const Queued& q) {
    switch (q.kind) {
        case Kind::Key: {
            Edge& e = keys_[static_cast<size_t>(q.code)];
            if (q.down == e.held) return;  // key repeat, or an up we never saw go down
            e.held = q.down;
            (q.down ? e.down : e.up) = true;
            if (q.down) anyDown_ = true;
            auto bound = keyBindings_.find(static_cast<Key>(q.code));
            if (bound != keyBindings_.end()) HoldNamed(bound->second, &NamedButton::keyHolds, q.down ? 1 : -1);
            return;
        }
        case Kind::Pad: {
            Edge& e = pad_[static_cast<size_t>(q.code)];
            if (q.down == e.held) return;
            e.held = q.down;
            (q.down ? e.down : e.up) = true;
            if (q.down) anyDown_ = true;
            auto bound = padBindings_.find(static_cast<GamepadButton>(q.code));
            if (bound != padBindings_.end()) HoldNamed(bound->second, &NamedButton::padHolds, q.down ? 1 : -1);
            return;
        }
        // Pointers are tracked by id, so several touches can be held at once. Events that are
        // ignored here leave both the event list and the last position as they were.
        case Kind::Pointer: {
            const PointerEvent& p = q.pointer;
            auto held = std::find(heldPointers_.begin(), heldPointers_.end(), p.pointerId);
            if (p.phase == PointerPhase::Down) {
                if (held != heldPointers_.end()) return;  // a second down without an up: keep the first
                heldPointers_.push_back(p.pointerId);
                anyDown_ = true;
            } else {
                if (held == heldPointers_.end()) return;  // an up whose down went elsewhere
                heldPointers_.erase(held);
            }
            // Kept after the pointer is released, so the position of the last accepted event can
            // still be read.
            lastPointer_ = p.position;
            framePointers_.push_back(p);
            return;
        }
        case Kind::VirtualPress: SetVirtual(q.button, true); return;
        case Kind::VirtualRelease: SetVirtual(q.button, false); return;
        case Kind::ReleaseAll: {
            // Releases go through Apply rather than clearing the arrays, so the up edges are set
            // and the bound named buttons are let go as well.
            for (size_t k = 0; k < keys_.size(); ++k)
                if (keys_[k].held) Apply({Kind::Key, static_cast<int>(k), false, {}, {}});
            for (size_t b = 0; b < pad_.size(); ++b)
                if (pad_[b].held) Apply({Kind::Pad, static_cast<int>(b), false, {}, {}});
            for (auto& [name, b] : buttons_)
                if (b.virtualHeld) SetVirtual(name, false);
            // A copy, because each Apply below erases from heldPointers_. The ups are reported at
            // the last known position.
            std::vector<int> pointers = heldPointers_;
            for (int id : pointers) Apply({Kind::Pointer, 0, false, {PointerPhase::Up, id, lastPointer_}, {}});
            return;
        }
    }
}

bool InputState::ButtonDown(const std::string& name) const {
    auto it = buttons_.find(name);
    // A name that was never pressed has no entry and reads as false; find, unlike operator[], does
    // not add one.
    return it != buttons_.end() && it->second.down;
}

bool InputState::ButtonHeld(const std::string& name) const {
    auto it = buttons_.find(name);
    // The down edge is included so that a press and release within one batch still reads as held
    // for that frame.
    return it != buttons_.end() && (it->second.Held() || it->second.down);
}

bool InputState::ButtonUp(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.up;
}

bool InputState::AnyKeyHeld() const {
    // The down flag covers taps that were already released within the batch. Virtual presses count
    // neither here nor in AnyKeyDown.
    if (anyDown_ || !heldPointers_.empty()) return true;
    for (const Edge& e : keys_)
        if (e.held) return true;
    for (const Edge& e : pad_)
        if (e.held) return true;
    return false;
}

bool InputState::PointerDownThisFrame() const {
    // Searches this frame's events and not the held pointers, since a tap is no longer held by
    // now.
    return std::any_of(framePointers_.begin(), framePointers_.end(),
                       [](const PointerEvent& p) { return p.phase == PointerPhase::Down; });
}

void InputState::UnbindButton(const std::string& button) {
    // The maps are keyed by key and pad button, so finding a button's bindings means testing every
    // value.
    std::erase_if(keyBindings_, [&](const auto& b) { return b.second == button; });
    std::erase_if(padBindings_, [&](const auto& b) { return b.second == button; });
}

// True only for bindings; a name known just from virtual presses is not bound.
bool InputState::IsBoundButton(const std::string& name) const {
    for (const auto& [key, button] : keyBindings_)
        if (button == name) return true;
    for (const auto& [pad, button] : padBindings_)
        if (button == name) return true;
    return false;
}

}  // namespace engine
