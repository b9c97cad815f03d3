#pragma once
// Which interface button the keyboard or a gamepad is on, and how it moves. The interface pass
// gives it, in each frame it is needed, the buttons a tap could reach now (in draw order, with
// their screen rectangles) and what the player pressed; it answers with the button to press.
//
// - A button that appears while the focus is elsewhere gets it when it is the first of a panel or
//   popup that has just opened (the first new one in draw order, or one marked as the one to
//   start on); a focused button that goes away hands the focus to the first one shown.
// - Arrows (and the D-pad or the left stick) move to the nearest button in that direction; Tab and
//   Shift+Tab walk every button in reading order, round and round.
// - The ring shows while the player uses keys or buttons, and hides once the pointer is used: the
//   first move after that only shows where the focus is.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_types.h"

namespace engine {

enum class FocusMove { None, Up, Down, Left, Right, Next, Previous };

struct FocusTarget {
    SceneObject* object = nullptr;
    Rect screen;            // pixels, y down, as drawn
    bool startHere = false; // the one to start on when its panel opens
};

struct FocusInput {
    FocusMove move = FocusMove::None;
    bool submit = false;        // Return, Space, gamepad South
    bool keysUsed = false;      // any of those, or a back or pause key: the player is on keys
    bool pointerUsed = false;   // a pointer went down this frame
};

class UIFocus {
public:
    // One frame: takes the targets shown now and the player's input; returns the button to press,
    // or null.
    SceneObject* Update(const std::vector<FocusTarget>& targets, const FocusInput& input);

    SceneObject* Focused() const { return focused_.Get(); }
    // The ring is drawn: keys or buttons were used last and something has the focus.
    bool Visible() const { return byKeys_ && focused_.Get(); }
    // Keys or gamepad buttons were used after the pointer.
    bool ByKeys() const { return byKeys_; }
    // The pointer was used: the ring hides, the focus stays where it was.
    void PointerUsed() { byKeys_ = false; }

private:
    const FocusTarget* Find(const std::vector<FocusTarget>& targets, const SceneObject* o) const;
    const FocusTarget* Towards(const std::vector<FocusTarget>& targets, const FocusTarget& from, FocusMove move) const;
    const FocusTarget* Step(const std::vector<FocusTarget>& targets, const FocusTarget& from, int by) const;

    Ref<SceneObject> focused_;
    std::vector<const SceneObject*> shownLastTime_;  // identities only, never dereferenced
    bool byKeys_ = false;
};

}  // namespace engine
