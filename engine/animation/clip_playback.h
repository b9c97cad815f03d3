#pragma once
// The simple clip player's running state: each named clip keeps its own normalised time and speed,
// so a designer can set a clip to its end with speed -1 and play it to run the motion backwards.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace engine {

class ClipPlayback {
public:
    struct ClipState {
        float normalizedTime = 0;
        float speed = 1;
    };

    explicit ClipPlayback(std::shared_ptr<const ClipLibrary> clips = nullptr);
    void SetLibrary(std::shared_ptr<const ClipLibrary> clips);
    const ClipLibrary* Library() const { return clips_.get(); }
    bool HasClip(const std::string& name) const { return clips_ && clips_->Find(name); }

    // Per-clip settings; false (and nothing changes) for an unknown clip.
    bool SetNormalizedTime(const std::string& clip, float normalizedTime);
    bool SetSpeed(const std::string& clip, float speed);
    float NormalizedTime(const std::string& clip) const;
    float Speed(const std::string& clip) const;

    // Plays the clip from its current normalised time, stopping any other. False for an unknown clip.
    bool Play(const std::string& clip);
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(const std::string& clip) const { return playing_ && current_ == clip; }
    // The clip played last (still the one sampled after it stopped); empty before any Play.
    const std::string& CurrentClip() const { return current_; }

    // Advances the playing clip. A clip that does not loop stops at its end (or at its start when
    // running backwards) and holds that pose.
    void Update(float dt);
    // Values of the current clip at its time; nothing before the first Play.
    void Sample(std::vector<ClipSample>& out) const;

private:
    ClipState* Find(const std::string& clip);
    std::shared_ptr<const ClipLibrary> clips_;
    std::map<std::string, ClipState> states_;
    std::string current_;
    bool playing_ = false;
};

}  // namespace engine
