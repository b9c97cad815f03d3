/*
 * Lets the player rebind an action by pressing its button and then the wanted key or gamepad
 * button. Choose records the action in choosing_, TakeChoice looks at the input each frame until
 * something goes down, and Finish ends the waiting. Choose and Finish both stamp choseAt_ with the
 * frame count, so one press cannot both start and answer a choice, or both answer it and close the
 * page, whichever of OnFrame and Back runs first.
 */
#include "ui/ControlsUI.h"

#include "common/Controls.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/localization/localization.h"
#include "engine/ui/ui_button.h"

namespace nilo {

namespace {

// Shown or not, at any depth.
engine::SceneObject* Descendant(engine::SceneObject& root, const std::string& name) {
    // Depth first: a child is tested before its own subtree, and the first match in that order
    // wins if a name occurs twice.
    for (engine::Transform* child : root.GetTransform().Children()) {
        if (child->Object().Name() == name) return &child->Object();
        if (engine::SceneObject* deeper = Descendant(child->Object(), name)) return deeper;
    }
    return nullptr;
}

engine::UIText* ValueOf(engine::SceneObject* button) {
    engine::SceneObject* v = button ? Descendant(*button, "Value") : nullptr;
    return v ? v->GetComponent<engine::UIText>() : nullptr;
}

}  // namespace

NILO_COMPONENT(ControlsUI) {
    type.Field("messageText", &ControlsUI::messageText)
        .Method("Open", &ControlsUI::Open)
        .Method("Close", &ControlsUI::Close)
        .Method("OnResetPressed", &ControlsUI::OnResetPressed);
}

void ControlsUI::OnCreate() { Object().SetActive(false); }

void ControlsUI::OnFirstActive() {
    int order = 0;
    for (const ControlAction& a : Controls::Actions())
        for (const bool pad : {false, true}) {
            engine::SceneObject* o = Descendant(Object(), a.name + (pad ? " Pad" : " Key"));
            auto* button = o ? o->GetComponent<engine::UIButton>() : nullptr;
            // An action without a button of this kind on the page is skipped, here and in
            // ShowBindings.
            if (!button) continue;
            // The handler captures its own copy of the name, so it does not rely on the loop's
            // reference later.
            const std::string action = a.name;
            button->onClick.Add(this, ++order, [this, action, pad] { Choose(action, pad); });
        }
    ShowBindings();
}

void ControlsUI::Open() {
    Object().SetActive(true);
    choosing_.clear();
    Say("");
    ShowBindings();
}

void ControlsUI::Close() {
    choosing_.clear();
    Object().SetActive(false);
}

bool ControlsUI::Back() {
    if (!IsOpen()) return false;
    // The back key that ended a choice this frame (or was the choice) does nothing more.
    if (choseAt_ == engine::Time::FrameCount()) return true;
    if (IsChoosing()) {
        // The gamepad's East button is the back key here, and a button an action may have.
        TakeChoice();
        // Still choosing means TakeChoice found nothing it could use, for example Escape while a
        // gamepad button is awaited. The back press then cancels with no message.
        if (IsChoosing()) Finish(true, "");
        return true;
    }
    Close();
    return true;
}

void ControlsUI::OnResetPressed() {
    Controls::ResetAll(GetEngine());
    choosing_.clear();
    Say("");
    ShowBindings();
}

void ControlsUI::Choose(const std::string& action, bool pad) {
    choosing_ = action;
    choosingPad_ = pad;
    // The key or button that pressed this one may still read as down in this frame; the stamp
    // keeps TakeChoice from binding it.
    choseAt_ = engine::Time::FrameCount();
    Say(engine::Localization::Of(GetEngine()).Text(pad ? "controls.press.pad" : "controls.press.key"));
    ShowBindings();
}

// Serves success, cancelling and refusal alike: a cancel passes ok as true, which clears the
// message and shows the unchanged binding. A refusal also ends the waiting, so the player must
// press the action's button again to retry.
void ControlsUI::Finish(bool ok, const std::string& refusal) {
    choosing_.clear();
    choseAt_ = engine::Time::FrameCount();
    Say(ok ? "" : refusal);
    ShowBindings();
}

void ControlsUI::Say(const std::string& text) {
    if (engine::UIText* t = messageText.Get()) t->SetText(text);
}

void ControlsUI::ShowBindings() {
    engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    if (!input) return;
    engine::Localization& words = engine::Localization::Of(GetEngine());
    for (const ControlAction& a : Controls::Actions()) {
        const engine::Key key = Controls::KeyOf(input->State(), a.name);
        const engine::GamepadButton pad = Controls::PadOf(input->State(), a.name);
        // At most one of the two is true for an action, so only the awaited side shows the dots
        // and the other keeps its binding.
        const bool waitingKey = choosing_ == a.name && !choosingPad_, waitingPad = choosing_ == a.name && choosingPad_;
        if (engine::UIText* t = ValueOf(Descendant(Object(), a.name + " Key")))
            t->SetText(waitingKey ? "..." : key == engine::Key::Unknown ? words.Text("controls.none") : engine::KeyName(key));
        // Having no button is expressed by Count, whereas having no key is expressed by Unknown.
        if (engine::UIText* t = ValueOf(Descendant(Object(), a.name + " Pad")))
            t->SetText(waitingPad ? "..." : pad == engine::GamepadButton::Count ? words.Text("controls.none")
                                                                              : engine::GamepadButtonName(pad));
    }
}

void ControlsUI::OnFrame() { TakeChoice(); }

void ControlsUI::TakeChoice() {
    if (!IsChoosing() || choseAt_ == engine::Time::FrameCount()) return;
    engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    if (!input) return;
    const engine::InputState& state = input->State();
    engine::Localization& words = engine::Localization::Of(GetEngine());
    std::string refusal;
    if (!choosingPad_) {
        // Tested ahead of the loop, so these two cancel the choice and never reach SetKey.
        if (state.KeyDown(engine::Key::Escape) || state.KeyDown(engine::Key::AndroidBack)) return Finish(true, "");
        // Starts just past Unknown, which stands for no key. If two keys go down in the same
        // frame, the one with the lower enum value is taken.
        for (int k = static_cast<int>(engine::Key::Unknown) + 1; k < static_cast<int>(engine::Key::Count); ++k) {
            const auto key = static_cast<engine::Key>(k);
            if (!state.KeyDown(key)) continue;
            const bool ok = Controls::SetKey(GetEngine(), choosing_, key, refusal);
            return Finish(ok, ok ? "" : words.Text(Controls::IsReservedKey(key) ? "controls.fixed" : "controls.taken") +
                                            " (" + refusal + ")");
        }
        return;
    }
    // Starts at 0, since the no-button value is Count at the end. No button cancels from here;
    // that goes through Back.
    for (int b = 0; b < static_cast<int>(engine::GamepadButton::Count); ++b) {
        const auto pad = static_cast<engine::GamepadButton>(b);
        if (!state.GamepadButtonDown(pad)) continue;
        const bool ok = Controls::SetPad(GetEngine(), choosing_, pad, refusal);
        return Finish(ok, ok ? "" : words.Text(Controls::IsReservedPad(pad) ? "controls.fixed" : "controls.taken") + " (" +
                                        refusal + ")");
    }
}

}  // namespace nilo
