/*
 * Turns taps or a key chord into showing and hiding the tester panel. Both ways end in
 * TogglePanel, which does nothing unless testerStart is set. Taps are counted per object, while
 * the key listener is shared by all instances.
 */
#include "devtools/TesterPanelOpener.h"

#include <algorithm>

#include "devtools/TestModeUI.h"
#include "devtools/TesterMode.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace nilo {

NILO_COMPONENT(TesterPanelOpener) {
    type.Field("tapsToOpen", &TesterPanelOpener::tapsToOpen)
        .Field("tapWindow", &TesterPanelOpener::tapWindow)
        .Field("listensToKeys", &TesterPanelOpener::listensToKeys)
        .Method("TogglePanel", &TesterPanelOpener::TogglePanel);
}

void TesterPanelOpener::TogglePanel() {
    if (!testerStart) return;
    engine::Engine& e = GetEngine();
    // The panel is the object carrying TestModeUI, shown or hidden, in whichever scene it lives.
    for (TestModeUI* panel : e.FindComponents<TestModeUI>(true)) {
        // A panel about to be destroyed is passed over, so that a new one can be brought instead.
        if (panel->IsDestroyPending()) continue;
        engine::SceneObject& o = panel->Object();
        o.SetActive(!o.ActiveSelf());
        return;
    }
    // Must be set before the template is created, because TesterMode::OnCreate reads it to decide
    // whether to stay.
    TesterMode::openedByTester = true;
    e.InstantiateTemplate(kPanelTemplate);
    TesterMode::openedByTester = false;  // had the template no tester mode, no later one stays
}

void TesterPanelOpener::OnPointerClick(const engine::PointerEventData&) {
    if (tapsToOpen <= 0) return;
    const float now = engine::Time::RealtimeSinceStartup();
    // The window slides: with 2 seconds and taps at 0, 1 and 2.5, the third drops the first and
    // leaves two counted.
    std::erase_if(taps_, [&](float t) { return now - t > tapWindow; });
    taps_.push_back(now);
    if (static_cast<int>(taps_.size()) < tapsToOpen) return;
    // Starts the count anew, or the next quick tap would toggle the panel straight back.
    taps_.clear();
    TogglePanel();
}

void TesterPanelOpener::OnFrame() {
    using engine::Input;
    using engine::Key;
    if (!listensToKeys) return;
    if (!keyListener_) keyListener_ = this;
    if (keyListener_ != this) return;
    if (Input::GetKeyDown(Key::T) && Input::GetKey(Key::Ctrl) && Input::GetKey(Key::Shift)) TogglePanel();
}

void TesterPanelOpener::OnDestroyed() {
    // Frees the place for another listening instance, which claims it in its next OnFrame.
    if (keyListener_ == this) keyListener_ = nullptr;
}

}  // namespace nilo
