#pragma once
// What the player does, frame by frame. Everything that happens between two frames (window
// events, script commands, virtual button presses made during a frame) is queued and applied
// together at step 1 of the next frame, so "went down" holds for exactly one frame and code that
// presses a button mid-frame is heard in the frame after.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/input/key.h"
#include "engine/input/pointer_event.h"

namespace engine {

class InputState {
public:
    InputState();

    // --- queued; applied by BeginFrame ---------------------------------------------------------
    void QueueKey(Key key, bool down);
    void QueueGamepadButton(GamepadButton button, bool down);
    void QueuePointer(const PointerEvent& event);
    void QueueVirtualPress(const std::string& button);
    void QueueVirtualRelease(const std::string& button);
    // Lets go of every key, button and pointer (the window lost focus and will not tell us).
    void QueueReleaseAll();

    // Step 1 of the frame: last frame's edges end, the queue takes effect.
    void BeginFrame();

    // --- this frame ----------------------------------------------------------------------------
    bool KeyDown(Key key) const { return keys_[Index(key)].down; }
    bool KeyHeld(Key key) const { return keys_[Index(key)].held || keys_[Index(key)].down; }
    bool KeyUp(Key key) const { return keys_[Index(key)].up; }
    bool GamepadButtonDown(GamepadButton b) const { return pad_[PadIndex(b)].down; }
    bool GamepadButtonHeld(GamepadButton b) const { return pad_[PadIndex(b)].held || pad_[PadIndex(b)].down; }

    // Named buttons: held while any key, pad button or virtual press that drives them is held.
    bool ButtonDown(const std::string& name) const;
    bool ButtonHeld(const std::string& name) const;
    bool ButtonUp(const std::string& name) const;

    bool AnyKeyDown() const { return anyDown_; }
    bool AnyKeyHeld() const;

    const std::vector<PointerEvent>& PointerEvents() const { return framePointers_; }
    bool PointerHeld() const { return !heldPointers_.empty(); }
    bool PointerDownThisFrame() const;
    Vec2 LastPointerPosition() const { return lastPointer_; }

    // Which keys and pad buttons drive which named button ("Jump": Space and the pad's south button).
    void BindKey(Key key, const std::string& button) { keyBindings_[key] = button; }
    void BindGamepadButton(GamepadButton b, const std::string& button) { padBindings_[b] = button; }
    // A named button that some key or pad button drives (so the game knows it).
    bool IsBoundButton(const std::string& name) const;
    // Lets go of every binding of a named button (before it is bound anew).
    void UnbindButton(const std::string& button);
    void UnbindGamepadButton(GamepadButton b) { padBindings_.erase(b); }
    const std::map<Key, std::string>& KeyBindings() const { return keyBindings_; }
    const std::map<GamepadButton, std::string>& GamepadBindings() const { return padBindings_; }

    // Set by the interface pass at step 3: it shows buttons that keys and pads move over, so the
    // pad's East button is the back key this frame.
    void SetMenuShown(bool shown) { menuShown_ = shown; }
    bool MenuShown() const { return menuShown_; }

private:
    struct Edge {
        bool held = false, down = false, up = false;
    };
    struct NamedButton {
        bool virtualHeld = false;
        int keyHolds = 0;
        int padHolds = 0;
        bool down = false, up = false;
        bool Held() const { return virtualHeld || keyHolds > 0 || padHolds > 0; }
    };
    enum class Kind { Key, Pad, Pointer, VirtualPress, VirtualRelease, ReleaseAll };
    struct Queued {
        Kind kind;
        int code = 0;
        bool down = false;
        PointerEvent pointer;
        std::string button;
    };
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    static size_t PadIndex(GamepadButton b) { return static_cast<size_t>(b); }
    void Apply(const Queued& q);
    void HoldNamed(const std::string& name, int NamedButton::*counter, int delta);
    void SetVirtual(const std::string& name, bool held);
    void Press(NamedButton& b, bool wasHeld);

    std::array<Edge, static_cast<size_t>(Key::Count)> keys_{};
    std::array<Edge, static_cast<size_t>(GamepadButton::Count)> pad_{};
    std::map<std::string, NamedButton> buttons_;
    std::map<Key, std::string> keyBindings_;
    std::map<GamepadButton, std::string> padBindings_;
    std::vector<Queued> queue_;
    std::vector<PointerEvent> framePointers_;
    std::vector<int> heldPointers_;
    Vec2 lastPointer_;
    bool anyDown_ = false;
    bool menuShown_ = false;
};

}  // namespace engine
