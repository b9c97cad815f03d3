#pragma once
// A keyframed clip: curves over time for properties of the animated object or of its children
// (named by a path "arm/hand" below the object; "" is the object itself).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/animation_curve.h"

namespace engine {

enum class ClipProperty { PositionX, PositionY, Rotation, ScaleX, ScaleY, TintR, TintG, TintB, TintA, Active };
// "position.x", "position.y", "rotation", "scale.x", "scale.y", "tint.r" .. "tint.a", "active".
const char* ClipPropertyName(ClipProperty property);
bool ClipPropertyFromName(const std::string& name, ClipProperty& out);

struct ClipTrack {
    std::string path;
    ClipProperty property = ClipProperty::PositionX;
    AnimationCurve curve;
};

// One sampled value, ready to be applied to the object at path.
// One track's value at a moment. It names the track's path without a copy of its own, so sampling
// a pose every frame allocates nothing: it is valid while the clip it came from lives.
struct ClipSample {
    std::string_view path;
    ClipProperty property;
    float value;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds; normalised time 1 is the end
    bool loop = false;
    std::vector<ClipTrack> tracks;

    // Clip time for a normalised time: looping clips wrap, others clamp to 0..1.
    float TimeAt(float normalizedTime, bool wrap) const;
    float TimeAt(float normalizedTime) const { return TimeAt(normalizedTime, loop); }
    // Appends the value of every track at the normalised time (wrap: as a looping clip would).
    void Sample(float normalizedTime, bool wrap, std::vector<ClipSample>& out) const;
    void Sample(float normalizedTime, std::vector<ClipSample>& out) const { Sample(normalizedTime, loop, out); }
};

// Named clips from one file (or from the "clips" section of a state machine file).
struct ClipLibrary {
    std::map<std::string, AnimationClip> clips;
    const AnimationClip* Find(const std::string& name) const;
};

// Reads {"Name": {"length": s, "loop": b, "tracks": [{"path", "property", "keys"}]}, ...}. Throws
// AnimationAssetError naming the clip and track; place prefixes the messages.
void ReadClipLibrary(const nlohmann::json& clips, const std::string& place, ClipLibrary& out);

// A clip text {"clips": {...}}. On failure returns null with "source: place: problem".
std::shared_ptr<const ClipLibrary> ParseClipLibrary(const std::string& text, const std::string& sourceName,
                                                    std::string& error);

// Blends b over a, weight 0 → a, 1 → b; a value present in only one side is taken as it is.
void BlendSamples(std::vector<ClipSample>& a, const std::vector<ClipSample>& b, float weight);

}  // namespace engine
