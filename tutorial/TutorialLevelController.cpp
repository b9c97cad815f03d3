#include "tutorial/TutorialLevelController.h"

#include "character/PlatformerCharacter2D.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"
#include "common/ZorimDebug.h"
#include "placement/ElementSetPlacerUI.h"
#include "placement/Platform.h"
#include "placement/PlatformPlacerUI.h"
#include "level/PlatformSet.h"
#include "placement/PlatformSlectionEffect.h"
#include "progress/RespawnManager.h"
#include "tutorial/TutorialTrigger.h"

namespace nilo {

namespace {

constexpr engine::Vec3 kHideOffset{10, 10, 10};
constexpr engine::Vec3 kTapFingerOffset{1.5f, -0.35f, 1};  // from a plate's top-left corner to its middle
constexpr float kFirstTapDelay = 0.6f;
constexpr float kTapRepeat = 1.2f;

const char* Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

NILO_COMPONENT(TutorialLevelController) {
    type.Field("stepWaitTime", &TutorialLevelController::stepWaitTime)
        .Field("tapFinger", &TutorialLevelController::tapFinger)
        .Field("arrowPointer", &TutorialLevelController::arrowPointer)
        .Field("platformSprite", &TutorialLevelController::platformSprite)
        .Field("inGameUI", &TutorialLevelController::inGameUI)
        .Field("characterController", &TutorialLevelController::characterController)
        .Field("platformCamera", &TutorialLevelController::platformCamera);
}

void TutorialLevelController::OnFirstActive() {
    Init();
    Subscribe();
}

void TutorialLevelController::Init() {
    engine::Engine& e = GetEngine();
    if (!platformCamera)
        if (engine::SceneObject* o = e.Find(GlobalParams::CAMERA_PLATFORM_NAME))
            platformCamera = o->GetComponent<engine::Camera>();
    // The strip is neither drawn nor tappable before the first step shows it.
    if (engine::Camera* strip = platformCamera.Get()) strip->Object().SetActive(false);
    if (!characterController) characterController = e.FindComponent<PlatformerCharacter2D>();
    if (PlatformerCharacter2D* c = characterController.Get()) c->m_CanJump = false;
    levelManager = LevelManager::Find(e);
}

PlatformSet* TutorialLevelController::Rows() const {
    LevelManager* lm = levelManager.Get();
    return lm ? lm->platformSet.get() : nullptr;
}

void TutorialLevelController::ListenToTriggers(void (TutorialLevelController::*handler)(int)) {
    for (TutorialTrigger* t : GetEngine().FindComponents<TutorialTrigger>()) {
        triggers.emplace_back(t);
        triggerSubs_.push_back(t->OnTutorialStepReached.Subscribe(this, handler));
    }
}

void TutorialLevelController::Subscribe() {
    if (LevelManager* lm = levelManager.Get())
        pauseSub_ = lm->OnPauseStateChanged.Subscribe(this, &TutorialLevelController::OnPauseStateHandler);
    ListenToTriggers(&TutorialLevelController::OnTutorialStepReachedHandler);
    selectedSub_ = Platform::OnPlatformSelected.Subscribe(this, &TutorialLevelController::OnPlatformSelectedHandler);
    if (LevelManager* lm = levelManager.Get())
        respawnSub_ = lm->OnPlayerRespawn.Subscribe(this, &TutorialLevelController::OnPLayerRespawnHandler);
    isSubscribed = true;
}

void TutorialLevelController::Unubscribe() {
    if (!isSubscribed) return;
    pauseSub_.Reset();
    triggerSubs_.clear();
    triggers.clear();
    selectedSub_.Reset();
    respawnSub_.Reset();
    isSubscribed = false;
}

void TutorialLevelController::OnDisabled() {
    Unubscribe();
    // A controller that goes away never leaves the world frozen.
    StartTime();
}

void TutorialLevelController::OnTutorialStepReachedHandler(int step) {
    DisablePrevStep();
    // A later trigger reached while the jump step still waits for its moment: she may jump from
    // now on and the step is reported, though its card has no time to show.
    if (waitingForJumpStep && step > 3) {
        BeginStep(3);
        DisablePrevStep();
    }
    waitingForJumpStep = false;
    // The jump step asks her to hop up onto a higher platform: it waits until she stands on the
    // ground with one ahead of her, so it never asks for a jump she cannot make or is already making.
    if (step == 3 && !CanTeachJump()) {
        waitingForJumpStep = true;
        return;
    }
    BeginStep(step);
}

void TutorialLevelController::BeginStep(int step) {
    EnableStep(step);
    ApplyStepLogic(step);
    SetActive(inGameUI.Get(), false);
}

bool TutorialLevelController::CanTeachJump() {
    PlatformerCharacter2D* c = characterController.Get();
    if (!c || !c->m_Grounded()) return false;
    const engine::Vec3 her = c->GetTransform().Position();
    for (Platform* p : GetEngine().FindComponents<Platform>()) {
        if (!p->isMoving) continue;  // offers and pooled platforms are not in her path
        // A platform's origin is its top-left corner; she stands a little above the top she is on.
        const engine::Vec3 at = p->GetTransform().Position();
        if (at.y > her.y && at.x + PlatformPlacerUI::GetPlatformOffset(p->Object()) > her.x) return true;
    }
    return false;
}

void TutorialLevelController::DisablePrevStep() {
    if (currentStepRoutine) StopRoutine(currentStepRoutine);
    DisableCurStep();
}

void TutorialLevelController::EnableStep(int step) {
    curStep = step;
    currentStepRoutine = StartRoutine(StartTutorialStep());
    OnStepEnabled.Raise(step);
}

engine::Routine TutorialLevelController::StartTutorialStep() {
    engine::Time::SetTimeScale(0);
    if (LevelManager* lm = levelManager.Get()) lm->LevelState = LevelStates::Tutorial;
    // Real time: the step's clock runs while the world stands still.
    co_await engine::WaitRealSeconds(stepWaitTime);
    currentStepRoutine = {};
    DisableCurStep();
}

void TutorialLevelController::DisableCurStep() {
    if (curStep < 1) return;
    StartTime();
    DeactivateStepLogic(curStep);
    OnStepDisabled.Raise(curStep);
    curStep = -1;
}

void TutorialLevelController::StartTime() {
    if (!levelManager) levelManager = LevelManager::Find(GetEngine());
    LevelManager* lm = levelManager.Get();
    if (!lm) return;
    lm->LevelState = LevelStates::Normal;
    ZorimDebug::Debug(std::string("[Tutorial.StartTime] Before unpause levelManager.IsPaused: ") + Flag(lm->IsPaused()));
    // While the game is paused the pause panel gives the world its time back when it closes.
    if (!lm->IsPaused()) {
        engine::Time::SetTimeScale(1);
        lm->SetWorldIdleState(false);
    }
    ZorimDebug::Debug(std::string("[Tutorial.StartTime] Afetr unpause levelManager.IsPaused: ") + Flag(lm->IsPaused()) +
                      " isidle: " + Flag(lm->IsWorldIdle()) + " timescalse: " + std::to_string(engine::Time::TimeScale()));
}

void TutorialLevelController::ApplyStepLogic(int step) {
    switch (step) {
        case 1:
            DisablePlatform(2);
            DisablePlatform(3);
            DisablePlatform(4);
            if (engine::Camera* strip = platformCamera.Get()) strip->Object().SetActive(true);
            ShowTapFinger(1);
            ShowLine(1);
            break;
        case 2:
            EnablePlatform(2);
            ShowTapFinger(2);
            ShowLine(2);
            break;
        case 3:
            if (PlatformerCharacter2D* c = characterController.Get()) c->m_CanJump = true;
            break;
        case 4:
            // The last step is read while the world runs.
            engine::Time::SetTimeScale(1);
            break;
        default:
            break;
    }
}

void TutorialLevelController::DeactivateStepLogic(int step) {
    SetActive(inGameUI.Get(), true);
    switch (step) {
        case 1:
        case 2:
            DisableArrows();
            break;
        case 4:
            EnablePlatform(3);
            EnablePlatform(4);
            break;
        default:
            break;
    }
}

void TutorialLevelController::OnPlatformSelectedHandler(int) {
    // The jump step is ended by a jump only.
    if (curStep != 3) DisablePrevStep();
}

void TutorialLevelController::OnFrame() {
    // Only while she runs: not in the stand-still after a respawn, nor before the run starts.
    const bool running = levelManager && levelManager->LevelState == LevelStates::Normal;
    if (waitingForJumpStep && curStep < 1 && running && CanTeachJump()) {
        waitingForJumpStep = false;
        BeginStep(3);
    }
    // The jump itself goes on to the heroine and is carried out once the world runs again.
    if (curStep == 3 && engine::Input::GetButtonDown("Jump")) DisablePrevStep();
}

void TutorialLevelController::OnPauseStateHandler(bool isPaused) {
    // In the last step the world was running when the pause came: start it again.
    if (!isPaused && curStep == 4) StartTime();
}

void TutorialLevelController::OnPLayerRespawnHandler() { Reinit(); }

void TutorialLevelController::Reinit() {
    EnablePlatform(2);
    EnablePlatform(3);
    EnablePlatform(4);
    DisablePrevStep();
    DisableCurStep();
    // Back at the start she passes the jump trigger again; from a later checkpoint a jump step still
    // waiting stays owed.
    if (auto* respawn = RespawnManager::_singleton; respawn && respawn->IsStartPoint()) {
        waitingForJumpStep = false;
        Init();
    }
}

ElementSetPlacerUI* TutorialLevelController::Strip() {
    if (!strip) strip = GetEngine().FindComponent<ElementSetPlacerUI>();
    return strip.Get();
}

// The strip keeps a hidden row out of sight through its refills and pool changes, and showing puts
// the row's offer back in its own slot however often it is asked: a row the player is told to tap is
// always there to tap.
void TutorialLevelController::DisablePlatform(int height) {
    if (ElementSetPlacerUI* s = Strip()) s->HideSlot(height, kHideOffset);
}

void TutorialLevelController::EnablePlatform(int height) {
    if (ElementSetPlacerUI* s = Strip()) s->ShowSlot(height);
}

void TutorialLevelController::ShowTapFinger(int height) {
    PlatformSet* rows = Rows();
    const PlatformSet::Queue* row = rows ? rows->GetList(height) : nullptr;
    engine::SceneObject* finger = tapFinger.Get();
    if (!finger || !row || row->empty() || !row->front()) return;
    finger->SetActive(true);
    finger->GetTransform().SetPosition(row->front()->GetTransform().Position() + kTapFingerOffset);
    isTapFingerEffect = true;
    GetEngine().Routines().CallAfterReal(kFirstTapDelay, [this] { PlayTapEffect(); }, this, LifeHandle());
}

void TutorialLevelController::PlayTapEffect() {
    if (!isTapFingerEffect) return;
    engine::SceneObject* finger = tapFinger.Get();
    if (auto* effect = GetEngine().FindComponent<PlatformSlectionEffect>(); effect && finger)
        effect->PlayEffect(finger->GetTransform().Position());
    GetEngine().Routines().CallAfterReal(kTapRepeat, [this] { PlayTapEffect(); }, this, LifeHandle());
}

void TutorialLevelController::ShowLine(int) { SetActive(arrowPointer.Get(), true); }

void TutorialLevelController::DisableArrows() {
    SetActive(arrowPointer.Get(), false);
    SetActive(platformSprite.Get(), false);
    SetActive(tapFinger.Get(), false);
    isTapFingerEffect = false;
}

void TutorialLevelController::SetActive(engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace nilo
