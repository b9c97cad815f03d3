/*
 * Looks up the level's event sources once, at first activation, and ties those it finds to
 * handlers that each choose a clip and a pan. The lookups must come before Subscribe, which passes
 * over a reference that is still empty. The handlers end in Play or PlayRandom on one shared
 * effects source; only the platform pick drives a second source, with a pitch of its own. The air
 * time summed in OnFrame is carried from frame to frame until a landing compares it with the
 * threshold and clears it.
 */
#include "audio/AudioMatchController.h"

#include "character/BoneAnimation.h"
#include "character/PlatformerCharacter2D.h"
#include "engine/audio/audio_source.h"
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/core/reflection.h"
#include "engine/math/random.h"
#include "level/FinishTrigger.h"
#include "level/KillZone.h"
#include "level/LevelManager.h"
#include "level/SideBump.h"
#include "placement/Platform.h"
#include "placement/PlatformPlacerUI.h"
#include "platforms/PlatformCue.h"
#include "progress/CollectableController.h"
#include "progress/FollowerEffectMover.h"
#include "progress/RespawnManager.h"
#include "progress/RespawnPoint.h"
#include "ui/RatingUI.h"

namespace nilo {

// Only what a designer sets is registered here; the references found at first activation, such as
// respawn, finish and rating, and the running air time are left out.
NILO_COMPONENT(AudioMatchController) {
    type.Field("musicTheme", &AudioMatchController::musicTheme)
        .Field("ambientSource", &AudioMatchController::ambientSource)
        .Field("ambientClip", &AudioMatchController::ambientClip)
        .Field("shortEffectsAudioSource", &AudioMatchController::shortEffectsAudioSource)
        .Field("shortEffectsAudioSource2", &AudioMatchController::shortEffectsAudioSource2)
        .Field("walkClip", &AudioMatchController::walkClip)
        .Field("jumpClip", &AudioMatchController::jumpClip)
        .Field("slideFX", &AudioMatchController::slideFX)
        .Field("slideVoice", &AudioMatchController::slideVoice)
        .Field("collectClip", &AudioMatchController::collectClip)
        .Field("dieWindClip", &AudioMatchController::dieWindClip)
        .Field("dieWindClip2", &AudioMatchController::dieWindClip2)
        .Field("dieObstacleClip", &AudioMatchController::dieObstacleClip)
        .Field("dieObstacleClip2", &AudioMatchController::dieObstacleClip2)
        .Field("platformSelectClip", &AudioMatchController::platformSelectClip)
        .Field("platformRefusedClip", &AudioMatchController::platformRefusedClip)
        .Field("bumpClip", &AudioMatchController::bumpClip)
        .Field("platformClips", &AudioMatchController::platformClips)
        .Field("tornadoShowClip", &AudioMatchController::tornadoShowClip)
        .Field("respawnClip", &AudioMatchController::respawnClip)
        .Field("FinishClip", &AudioMatchController::FinishClip)
        .Field("ratingClip", &AudioMatchController::ratingClip)
        .Field("character", &AudioMatchController::character)
        .Field("groundTreshhold", &AudioMatchController::groundTreshhold);
}

void AudioMatchController::OnFirstActive() {
    engine::Engine& e = GetEngine();
    respawn = e.FindComponent<RespawnManager>();
    finish = e.FindComponent<FinishTrigger>();
    // The win panel may already be hidden by now; its rating still counts.
    rating = e.FindComponent<RatingUI>(true);
    boneAnimation = e.FindComponent<BoneAnimation>();
    // Taken as it stands at this moment: if singleton is still null here, Subscribe skips it and
    // pick-ups make no sound for this matcher.
    collectableController = CollectableController::singleton;
    levelManager = LevelManager::Find(e);
    if (!character) character = e.FindComponent<PlatformerCharacter2D>();
    placer_ = e.FindComponent<PlatformPlacerUI>();
    // The true argument lets the search find an inactive mover, so a tornado not yet shown can
    // still give its position later.
    tornado_ = e.FindComponent<FollowerEffectMover>(true);
    bump_ = e.FindComponent<SideBump>();

    ReportUnknownCues();
    // Clip and loop flag go in before Play, so the source starts on the right sound and repeats
    // it.
    if (engine::AudioSource* ambient = ambientSource.Get()) {
        ambient->clip = ambientClip;
        ambient->loop = true;
        ambient->Play();
    }
    Subscribe();
}

// Dropping the handles ends the subscriptions in one go. The ambient source is not touched here.
void AudioMatchController::OnDisabled() { subscriptions_.clear(); }

// A misspelt cue would leave its kind silent without a word.
void AudioMatchController::ReportUnknownCues() const {
    for (const auto& [cue, clips] : platformClips) {
        if (PlatformCue::IsCue(cue)) continue;
        std::string known;
        // The separator is added only once something is in the list, so cues a, b and c would read
        // "a, b, c" with no comma at either end.
        for (std::string_view c : PlatformCue::kCues) known += (known.empty() ? "" : ", ") + std::string(c);
        engine::Log::Error("AudioMatchController on '" + Object().Name() + "': platformClips names no platform cue '" +
                           cue + "' (the cues: " + known + ")");
    }
}

// Subscribed once, when first active: a matcher disabled and enabled again stays silent until its
// level is loaded anew.
void AudioMatchController::Subscribe() {
    auto& subs = subscriptions_;
    if (auto* c = character.Get()) {
        subs.push_back(c->OnGroundedStateChanged.Subscribe(this, &AudioMatchController::OnGroundedStateChangedHandler));
        subs.push_back(c->OnJumped.Subscribe(this, &AudioMatchController::OnJumpedHandler));
    }
    if (auto* b = boneAnimation.Get()) subs.push_back(b->OnSlipped.Subscribe(this, &AudioMatchController::OnSlipHandler));
    if (auto* cc = collectableController.Get())
        subs.push_back(cc->OnCurrencyAdded.Subscribe(this, &AudioMatchController::OnCurrencyAddedHandler));
    // This event belongs to the class and not to an instance, so it needs no lookup or null check,
    // and a kill raised by any zone is heard. The platform, cue and tornado events below work the
    // same way.
    subs.push_back(KillZone::OnKilled.Subscribe(this, &AudioMatchController::OnPlayerDieHandler));
    if (auto* r = respawn.Get())
        subs.push_back(r->OnRespawnPointReached.Subscribe(this, &AudioMatchController::OnRespawnPointReachedHandler));
    subs.push_back(Platform::OnPlatformSelected.Subscribe(this, &AudioMatchController::OnPlatformSelectedHandler));
    subs.push_back(Platform::OnSelectionRefused.Subscribe(this, &AudioMatchController::OnPlatformRefusedHandler));
    if (auto* b = bump_.Get()) subs.push_back(b->OnBumped.Subscribe(this, &AudioMatchController::OnSideBumpedHandler));
    subs.push_back(PlatformCue::OnPlatformCue.Subscribe(this, &AudioMatchController::OnPlatformCueHandler));
    subs.push_back(FollowerEffectMover::OnFollwerShow.Subscribe(this, &AudioMatchController::OnFollwerShowHandler));
    if (auto* f = finish.Get()) subs.push_back(f->OnFinishReached.Subscribe(this, &AudioMatchController::OnFinishReachedHandler));
    if (auto* r = rating.Get()) subs.push_back(r->OnRatingAdded.Subscribe(this, &AudioMatchController::OnRatingAddedHandler));
}

void AudioMatchController::OnFrame() {
    const PlatformerCharacter2D* c = character.Get();
    // Counts only while she is off the ground and is not cleared here: the sum has to last until
    // the landing handler reads it. Without a character it stays as it was.
    if (c && !c->m_Grounded()) notGroundedTime += GetEngine().GetClock().deltaTime;
}

// Maps a world position to a pan by way of the screen. On a picture 1000 wide, a point at 750 lies
// 0.75 across, which becomes 0.5 on the scale from -1 to 1 and a pan of 0.175. Points beyond an
// edge are clamped, so they sound as if at that edge, at 0.35 to either side.
float AudioMatchController::PanAt(float worldX) const {
    const engine::Camera* camera = engine::Camera::Main();
    // A NaN would pass through the clamp below and reach the source as a pan, so non-finite
    // positions go to the centre.
    if (!camera || !std::isfinite(worldX)) return 0.0f;
    const float width = float(camera->TargetSize().w);
    // Guards the division below against a target without a size.
    if (width <= 0.0f) return 0.0f;
    // Only x of the result is used; the camera's own height keeps the point level with the view.
    const float across = camera->WorldToScreenPoint({worldX, camera->GetTransform().Position().y, 0}).x / width;
    return std::clamp((across - 0.5f) * 2.0f, -1.0f, 1.0f) * kPanWidth;
}

float AudioMatchController::PanAtCharacter() const {
    const PlatformerCharacter2D* c = character.Get();
    return c ? PanAt(c->GetTransform().Position().x) : 0.0f;
}

// An empty clip or a missing source is passed over quietly, which lets handlers hand over optional
// clips without checking them first.
void AudioMatchController::Play(const engine::SoundClip& clip, float pan) {
    if (engine::AudioSource* source = shortEffectsAudioSource.Get(); source && clip) source->PlayOneShot(clip, 1.0f, pan);
}

void AudioMatchController::PlayRandom(const std::vector<engine::SoundClip>& clips, size_t count, float pan) {
    // A count larger than the list is refused, as the index drawn below could then lie past its
    // end.
    if (count == 0 || count > clips.size()) return;
    // Relies on Range leaving out its upper bound: a count of 3 must give 0, 1 or 2.
    Play(clips[size_t(GetEngine().LooksRandom().Range(0, int(count)))], pan);
}

// Plays a step on landing if the flight lasted long enough. With four walk clips the draw is among
// the first three; with one, it is that one.
void AudioMatchController::OnGroundedStateChangedHandler(bool isGrounded) {
    if (!isGrounded) return;
    // The last step clip is never used, as the designer's sets expect; a single clip still plays.
    if (notGroundedTime >= groundTreshhold && !walkClip.empty())
        PlayRandom(walkClip, walkClip.size() == 1 ? 1 : walkClip.size() - 1, PanAtCharacter());
    // Cleared after a silent landing too. Otherwise short hops would add up: two of 0.015 s would
    // make 0.03 s and pass the default threshold of 0.02 s.
    notGroundedTime = 0;
}

void AudioMatchController::OnJumpedHandler() { PlayRandom(jumpClip, jumpClip.size(), PanAtCharacter()); }

// Voice and effect sound together at one pan. Both draw from the same generator, voice first, so
// swapping the lines would change which clips come up.
void AudioMatchController::OnSlipHandler() {
    const float pan = PanAtCharacter();
    PlayRandom(slideVoice, slideVoice.size(), pan);
    PlayRandom(slideFX, slideFX.size(), pan);
}

// A snowflake is taken where she is.
void AudioMatchController::OnCurrencyAddedHandler() { Play(collectClip, PanAtCharacter()); }

// The cause of death chooses a pair of clips, and the second is layered over the first at the same
// pan.
void AudioMatchController::OnPlayerDieHandler(bool isObstacle) {
    const float pan = PanAtCharacter();
    Play(isObstacle ? dieObstacleClip : dieWindClip, pan);
    const engine::SoundClip& second = isObstacle ? dieObstacleClip2 : dieWindClip2;
    if (second) Play(second, pan);
}

void AudioMatchController::OnRespawnPointReachedHandler(RespawnPoint* point) {
    // The checkpoint's own place is preferred; without a point the sound falls back to where she
    // is.
    Play(respawnClip, point ? PanAt(point->GetTransform().Position().x) : PanAtCharacter());
}

void AudioMatchController::OnPlatformSelectedHandler(int) {
    engine::AudioSource* source = shortEffectsAudioSource2.Get();
    if (!source) return;
    // Pitch is set on the source and not for a single sound, so this is done on the second source
    // and the shared one keeps its own. It is drawn anew for each pick.
    source->pitch = GetEngine().LooksRandom().Range(kPickPitchMin, kPickPitchMax);
    source->loop = false;
    source->clip = platformSelectClip;
    // Where the platform is laid: the placement cursor.
    if (const PlatformPlacerUI* placer = placer_.Get()) source->panStereo = PanAt(placer->currentXPosition);
    // Comes last, when pitch, clip and pan are in place. Without a placer the pan stays at its
    // previous value.
    source->Play();
}

// The offers stand in the strip at the right of the screen.
void AudioMatchController::OnPlatformRefusedHandler(engine::Vec3) { Play(platformRefusedClip, kStripPan); }

void AudioMatchController::OnSideBumpedHandler(engine::Vec3 at) { Play(bumpClip, PanAt(at.x)); }

// A platform kind at work, heard where it stands. A single clip is played without a draw, as a
// named clip field would be, so giving a kind its sound leaves every other random pick as it was.
void AudioMatchController::OnPlatformCueHandler(std::string_view cue, engine::Vec3 where) {
    // The map's transparent comparison lets the string_view be looked up directly, without
    // building a std::string for each cue.
    const auto entry = platformClips.find(cue);
    if (entry == platformClips.end()) return;
    // An entry whose list is empty is silent as well: it goes on to PlayRandom, which stops at a
    // count of 0.
    const std::vector<engine::SoundClip>& clips = entry->second;
    if (clips.size() == 1) Play(clips.front(), PanAt(where.x));
    else PlayRandom(clips, clips.size(), PanAt(where.x));
}

void AudioMatchController::OnFollwerShowHandler() {
    const FollowerEffectMover* t = tornado_.Get();
    // The event carries no position, so it is read from the mover found at first activation, or
    // from her if there was none.
    Play(tornadoShowClip, t ? PanAt(t->GetTransform().Position().x) : PanAtCharacter());
}

void AudioMatchController::OnFinishReachedHandler(bool) { Play(FinishClip, PanAtCharacter()); }

// The stars fill in the middle of the win panel.
void AudioMatchController::OnRatingAddedHandler() { Play(ratingClip); }

}  // namespace nilo
