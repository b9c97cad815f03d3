#pragma once
// The tester's switches (levels unlocked, god mode). Shipped inert: a tester mode that a scene
// brings removes itself at creation, so its flags stay false. Only the tester panel's opener
// (TesterPanelOpener) brings a live one; it then lasts for the run and hands its switches to the
// level grid (every level open) and to the life counter (no life taken) of every scene loaded.
// While a switch is on, finishes are not saved: the progress store is told it is tester play.
#include "engine/core/component.h"
#include "engine/core/subscription.h"

namespace engine {
class Scene;
enum class LoadMode;
}  // namespace engine

namespace nilo {

class TesterMode : public engine::Component {
public:
    static inline TesterMode* singleton = nullptr;
    // Set by the opener just before it brings the panel: the next tester mode created stays.
    static inline bool openedByTester = false;
    bool isGodMode = false;
    bool isAllUnlocked = false;

    bool IsGodMode() const { return isGodMode; }
    bool IsAllUnlocked() const { return isAllUnlocked; }
    // Flips a switch and applies it to what is loaded now.
    void SetGodMode(bool on);
    void SetAllUnlocked(bool on);

    void OnCreate() override;
    void OnDestroyed() override;

private:
    void Apply();
    void OnSceneLoadedHandler(engine::Scene&, engine::LoadMode);

    engine::Subscription sceneLoads_;
};

}  // namespace nilo
