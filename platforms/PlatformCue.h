#pragma once
// The moments a platform kind makes itself heard. A kind raises its cue by name where it acts on
// the heroine, and the level's sound answers from its table of cues and clips
// (AudioMatchController::platformClips): a kind's sound is an entry in the level's sound data, and a
// cue with no entry stays silent.
#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/assert.h"
#include "engine/core/event.h"
#include "engine/core/vec.h"

namespace nilo {

struct PlatformCue {
    // Every cue a kind raises, so that a name in the sound data can be checked. A new kind adds its
    // cue here and raises it where it acts.
    static constexpr std::array<std::string_view, 8> kCues = {
        "basic",       // she lands on a basic platform
        "cracked",     // a cracked platform starts to crack under her
        "ice",         // she steps onto ice
        "glue",        // she steps onto a sticky platform
        "bouncer",     // the tornado takes her
        "propeller",   // the lift catches her
        "teleport in", // she vanishes into a teleport
        "teleport out" // she reappears at its destination
    };

    // The cue's name and where it happens in the world.
    static inline engine::Event<std::string_view, engine::Vec3> OnPlatformCue;

    static bool IsCue(std::string_view cue) { return std::find(kCues.begin(), kCues.end(), cue) != kCues.end(); }

    static void Raise(std::string_view cue, engine::Vec3 where) {
        NILO_ASSERT(IsCue(cue), "a platform cue missing from PlatformCue::kCues");
        OnPlatformCue.Raise(cue, where);
    }
};

}  // namespace nilo
