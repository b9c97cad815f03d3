#include "devtools/TutorialPanelReader.h"

#include <memory>
#include <string_view>

#include "devtools/ScreenButtons.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/screen_placed.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "common/GlobalParams.h"

namespace nilo {

namespace {

// What it looks for on screen: a step panel of the tutorial or a hint panel, the tap finger in the
// strip, and the buttons the panels show.
constexpr std::string_view kStepPanel = "Tutorial Step ";
constexpr std::string_view kHintPanel = "Hint Panel";
constexpr const char* kTapFinger = "Tap Finger";
constexpr const char* kJumpButton = "JumpButton";
constexpr const char* kDismiss = "OK";
constexpr double kHintReadingTime = 1.3; // a hint does not let itself be tapped away at once

}  // namespace

TutorialPanelReader& InstallTutorialPanelReader(engine::Engine& engine, AutoplayInput input, double stepReadingSeconds) {
    return *engine::InputSystem::Install(engine).AddFeed(std::make_unique<TutorialPanelReader>(input, stepReadingSeconds));
}

void TutorialPanelReader::Feed(engine::Engine& engine, engine::InputState& state) {
    device_.BeginFrame(state);
    // A button is pressed in one frame and let go in the next, as a finger does.
    if (releaseJump_) {
        if (engine::SceneObject* held = heldButton_.Get()) {
            engine::Vec2 at;
            if (const auto* rect = held->GetComponent<engine::UIRect>(); rect && rect->ScreenCentre(at))
                state.QueuePointer({engine::PointerPhase::Up, 0, at});
        }
        releaseJump_ = false;
        heldButton_.Reset();
    }
    // The first of them that a look over the world meets.
    engine::SceneObject* stepPanel = engine.FindStartingWith(kStepPanel);
    engine::SceneObject* hintPanel = engine.Find(kHintPanel);
    engine::SceneObject* shown = !stepPanel ? hintPanel
                                 : !hintPanel ? stepPanel
                                 : engine::Engine::ComesBefore(*hintPanel, *stepPanel) ? hintPanel : stepPanel;
    if (!shown) {
        panel_.Reset();
        return;
    }
    const double now = engine.GetClock().realtime;
    if (panel_.Get() != shown) {
        panel_ = shown;
        shownAt_ = now;
        answeredThis_ = false;
    }
    if (answeredThis_) return;
    const bool hint = shown->Name() == kHintPanel;
    if (now - shownAt_ < (hint ? kHintReadingTime : stepReadingSeconds_)) return;
    if (Answer(engine, *shown, state)) {
        answeredThis_ = true;
        ++answered_;
    }
}

bool TutorialPanelReader::Answer(engine::Engine& engine, engine::SceneObject& panel, engine::InputState& state) {
    engine::Vec2 at;
    // A hint panel: tap it away.
    if (engine::SceneObject* ok = ShownDescendant(panel, kDismiss); PressableButtonCentre(ok, at))
        return device_.PressButton(engine, state, ok);
    // The jump step brings its own jump button; on keys or a pad, the jump key or button.
    engine::SceneObject* jump = ShownDescendant(panel, kJumpButton);
    if (device_.Kind() != AutoplayInput::Pointer && PressableButtonCentre(jump, at)) {
        device_.Jump(state);
        return true;
    }
    if (PressableButtonCentre(jump, at)) {
        state.QueuePointer({engine::PointerPhase::Down, 0, at});
        heldButton_ = jump;
        releaseJump_ = true;
        return true;
    }
    // The finger shows which offer of the strip to tap.
    engine::SceneObject* finger = engine.Find(kTapFinger);
    engine::Camera* strip = engine::Camera::FindByName(GlobalParams::CAMERA_PLATFORM_NAME);
    if (finger && strip) {
        const engine::Vec3 p = strip->WorldToScreenPoint(finger->GetTransform().Position());
        device_.TapStrip(engine, state, {p.x, p.y});
        return true;
    }
    // Nothing to do on this panel (it is read while the world runs): playing on answers it.
    return false;
}

}  // namespace nilo
