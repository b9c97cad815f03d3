/*
 * Keeps a time and speed for each clip of a shared library and moves the one that is playing.
 * SetLibrary creates a state per clip, so finding a name in the state map also proves that the
 * library has it. Play accepts no other names, which is why Update and Sample use the library's
 * clip without a null check. The current name outlives Stop, so the last pose can still be
 * sampled.
 */
#include "engine/animation/clip_playback.h"

namespace engine {

ClipPlayback::ClipPlayback(std::shared_ptr<const ClipLibrary> clips) { SetLibrary(std::move(clips)); }

// Times and speeds go back to 0 and 1, even for clip names that both libraries share. The current
// name is cleared too, as it may not exist in the new one.
void ClipPlayback::SetLibrary(std::shared_ptr<const ClipLibrary> clips) {
    clips_ = std::move(clips);
    states_.clear();
    current_.clear();
    playing_ = false;
    if (clips_)
        for (const auto& [name, clip] : clips_->clips) states_[name] = {};
}

ClipPlayback::ClipState* ClipPlayback::Find(const std::string& clip) {
    auto it = states_.find(clip);
    return it == states_.end() ? nullptr : &it->second;
}

bool ClipPlayback::SetNormalizedTime(const std::string& clip, float normalizedTime) {
    ClipState* s = Find(clip);
    if (s) s->normalizedTime = normalizedTime;
    return s != nullptr;
}

bool ClipPlayback::SetSpeed(const std::string& clip, float speed) {
    ClipState* s = Find(clip);
    if (s) s->speed = speed;
    return s != nullptr;
}

float ClipPlayback::NormalizedTime(const std::string& clip) const {
    auto it = states_.find(clip);
    return it == states_.end() ? 0 : it->second.normalizedTime;
}

// An unknown clip gives 0, the same answer as a clip whose speed was set to 0.
float ClipPlayback::Speed(const std::string& clip) const {
    auto it = states_.find(clip);
    return it == states_.end() ? 0 : it->second.speed;
}

// The time is left as it is. A clip that finished forwards still stands at 1 and would end again
// on the next Update, so set its time to 0 first to replay it.
bool ClipPlayback::Play(const std::string& clip) {
    if (!Find(clip)) return false;
    current_ = clip;
    playing_ = true;
    return true;
}

void ClipPlayback::Stop() { playing_ = false; }

void ClipPlayback::Update(float dt) {
    if (!playing_) return;
    const AnimationClip* clip = clips_->Find(current_);
    ClipState& s = states_[current_];
    // Seconds become a fraction of the clip: with length 2, speed -1 and dt 0.5, a time of 1 drops
    // to 0.75.
    s.normalizedTime += dt * s.speed / clip->length;
    // A looping clip's time is not wrapped here; it runs on past 1, or below 0 when reversed, and
    // reaches the clip's Sample in that form.
    if (clip->loop) return;
    // The end tested depends on direction, so a clip placed at 1 with speed -1 can start instead
    // of stopping at once.
    if (s.speed >= 0 && s.normalizedTime >= 1) {
        s.normalizedTime = 1;
        playing_ = false;
    } else if (s.speed < 0 && s.normalizedTime <= 0) {
        s.normalizedTime = 0;
        playing_ = false;
    }
}

void ClipPlayback::Sample(std::vector<ClipSample>& out) const {
    // Cleared before the early return, so a reused buffer never keeps values from an earlier call.
    out.clear();
    if (current_.empty()) return;
    clips_->Find(current_)->Sample(states_.at(current_).normalizedTime, out);
}

}  // namespace engine
