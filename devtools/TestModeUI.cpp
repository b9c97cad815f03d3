/*
 * Connects the panel's buttons and labels to a TesterMode. OnCreate fills in the mode if none is
 * set, OnFirstActive either destroys the panel's object or writes the labels, and each click flips
 * one switch and then rewrites both labels.
 */
#include "devtools/TestModeUI.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace nilo {

NILO_COMPONENT(TestModeUI) {
    type.Field("testerMode", &TestModeUI::testerMode)
        .Field("lockText", &TestModeUI::lockText)
        .Field("godModeText", &TestModeUI::godModeText)
        .Method("OnUnlockButtonClicked", &TestModeUI::OnUnlockButtonClicked)
        .Method("OnGodModeButtonClicked", &TestModeUI::OnGodModeButtonClicked);
}

namespace {
std::string Flag(bool on) { return on ? "True" : "False"; }
}  // namespace

void TestModeUI::OnCreate() {
    // A mode already set in the scene is kept; the singleton is only the fallback.
    if (!testerMode) testerMode = TesterMode::singleton;
}

void TestModeUI::OnFirstActive() {
    TesterMode* mode = testerMode.Get();
    // A mode that turned itself down in its own OnCreate may still be reachable here, so a pending
    // destroy counts as none.
    if (!mode || mode->IsDestroyPending()) {
        GetEngine().Destroy(&Object());
        return;
    }
    ShowLabels();
}

void TestModeUI::ShowLabels() {
    TesterMode* mode = testerMode.Get();
    if (!mode) return;
    if (engine::UIText* t = lockText.Get()) t->SetText("Levels unlocked: " + Flag(mode->isAllUnlocked));
    if (engine::UIText* t = godModeText.Get()) t->SetText("God Mode endbled: " + Flag(mode->isGodMode));
}

void TestModeUI::OnUnlockButtonClicked() {
    if (TesterMode* mode = testerMode.Get()) mode->SetAllUnlocked(!mode->isAllUnlocked);
    ShowLabels();
}

void TestModeUI::OnGodModeButtonClicked() {
    if (TesterMode* mode = testerMode.Get()) mode->SetGodMode(!mode->isGodMode);
    ShowLabels();
}

}  // namespace nilo
