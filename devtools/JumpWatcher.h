#pragma once
// How the autoplayer learns her jump: as a new player does, by pressing the button and watching
// her. From the press it follows her drawn centre frame by frame, up to the top and down again
// until she lands; the arc it saw, time since the press against height gained, is her jump. Until
// then it has only a guess.
#include <utility>
#include <vector>

namespace nilo {

class JumpWatcher {
public:
    // Whether a practice press is still wanted: no jump learnt yet and none being watched.
    bool WantsPractice() const { return rise_.empty() && !practised_ && !watching_; }
    bool Watching() const { return watching_; }
    bool Learnt() const { return !rise_.empty(); }

    // The button was pressed while she stood with her centre at height `y`.
    void Pressed(double now, float y);
    // Her centre as drawn in this frame; `hidden` when she is not drawn at all.
    void Saw(double now, float y, bool hidden);

    // Seconds from the press until her centre has risen by dy (the top of the jump when dy lies
    // beyond it).
    float TimeToRise(float dy) const;
    // Seconds from the press until, past the top, her centre has come down to dy above where she
    // took off (the last moment seen when she landed higher).
    float TimeToFallTo(float dy) const;

private:
    using Arc = std::vector<std::pair<float, float>>;  // (seconds since the press, height gained)
    void Finish();

    Arc rise_;  // up to the top, from the last jump seen whole
    Arc fall_;  // from the top down, from the jump seen to come down farthest
    Arc watched_;
    bool watching_ = false;
    bool practised_ = false;
    double pressedAt_ = 0;
    float pressedY_ = 0;
};

}  // namespace nilo
