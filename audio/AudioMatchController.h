#pragma once
// The sound of a level: turns the gameplay events (steps, jumps, slips, pick-ups, deaths,
// checkpoints, platform picks, a side that stops her, the tornado, the finish, rating stars) into one-shot effects, picked
// at random where a list is given; starts the level's ambient loop; names the level's music theme,
// which the music changer plays. Each effect is panned gently towards where it happens on the level's
// screen: her steps and jumps where she runs, a pick where the platform is laid, the tornado behind.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace engine {
class AudioSource;
}

namespace nilo {

class BoneAnimation;
class FollowerEffectMover;
class PlatformPlacerUI;
class CollectableController;
class FinishTrigger;
class LevelManager;
class PlatformerCharacter2D;
class RatingUI;
class RespawnManager;
class RespawnPoint;
class SideBump;

class AudioMatchController : public engine::Component {
public:
    static constexpr float kPickPitchMin = 0.7f;
    static constexpr float kPickPitchMax = 1.5f;
    static constexpr float kStripPan = 0.5f;  // the strip stands at the right of the screen
    // The pan of a sound at the screen's left or right edge; the centre is 0.
    static constexpr float kPanWidth = 0.35f;

    engine::SoundClip musicTheme;
    engine::Ref<engine::AudioSource> ambientSource;  // may be empty
    engine::SoundClip ambientClip;
    engine::Ref<engine::AudioSource> shortEffectsAudioSource;
    engine::Ref<engine::AudioSource> shortEffectsAudioSource2;  // may be empty: no pick sound
    std::vector<engine::SoundClip> walkClip;
    std::vector<engine::SoundClip> jumpClip;
    std::vector<engine::SoundClip> slideFX;
    std::vector<engine::SoundClip> slideVoice;
    engine::SoundClip collectClip;
    engine::SoundClip dieWindClip, dieWindClip2;          // the second may be empty
    engine::SoundClip dieObstacleClip, dieObstacleClip2;  // the second may be empty
    engine::SoundClip platformSelectClip;
    engine::SoundClip platformRefusedClip;  // a tap on a blocked offer; may be empty
    engine::SoundClip bumpClip;             // her front meets a side that stops her; may be empty
    // What each platform kind sounds like: its cue (PlatformCue) to a list of clips, one picked at
    // random (a single clip plays without a draw). A kind without an entry is silent; a new kind's
    // sound is one entry here.
    std::map<std::string, std::vector<engine::SoundClip>, std::less<>> platformClips;
    engine::SoundClip tornadoShowClip;
    engine::SoundClip respawnClip;
    engine::SoundClip FinishClip;
    engine::SoundClip ratingClip;
    engine::Ref<PlatformerCharacter2D> character;  // designer-set, else the one in the level
    engine::Ref<CollectableController> collectableController;
    engine::Ref<LevelManager> levelManager;
    engine::Ref<RespawnManager> respawn;
    engine::Ref<FinishTrigger> finish;
    engine::Ref<RatingUI> rating;  // may be none: a level without a win panel has no star sound
    engine::Ref<BoneAnimation> boneAnimation;
    float groundTreshhold = 0.02f;  // seconds in the air after which a landing makes a step
    float notGroundedTime = 0;

    void OnFirstActive() override;
    void OnFrame() override;
    void OnDisabled() override;

    void OnGroundedStateChangedHandler(bool isGrounded);
    void OnJumpedHandler();
    void OnSlipHandler();
    void OnCurrencyAddedHandler();
    void OnPlayerDieHandler(bool isObstacle);
    void OnRespawnPointReachedHandler(RespawnPoint* point);
    void OnPlatformSelectedHandler(int height);
    void OnPlatformRefusedHandler(engine::Vec3 offer);
    void OnSideBumpedHandler(engine::Vec3 at);
    void OnPlatformCueHandler(std::string_view cue, engine::Vec3 where);
    void OnFollwerShowHandler();
    void OnFinishReachedHandler(bool isBasicAnimationOn);
    void OnRatingAddedHandler();

    // The pan of a sound at world x: its place across the level camera's picture, scaled to
    // ±kPanWidth; 0 without a camera.
    float PanAt(float worldX) const;

private:
    // A one-shot on the effects source, layered over whatever it plays, panned to `pan`.
    void Play(const engine::SoundClip& clip, float pan = 0.0f);
    // One clip of the first `count` of `clips`, uniformly; nothing when count is 0.
    void PlayRandom(const std::vector<engine::SoundClip>& clips, size_t count, float pan);
    // Where she is, as a pan.
    float PanAtCharacter() const;
    void Subscribe();
    void ReportUnknownCues() const;

    std::vector<engine::Subscription> subscriptions_;
    engine::Ref<PlatformPlacerUI> placer_;     // where a picked platform is laid
    engine::Ref<FollowerEffectMover> tornado_;
    engine::Ref<SideBump> bump_;
};

}  // namespace nilo
