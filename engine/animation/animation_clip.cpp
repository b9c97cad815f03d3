/*
 * Reads keyframed clips from JSON, samples them at a normalised time and blends sampled values.
 * ParseClipLibrary turns text into a document and hands its clips to ReadClipLibrary, which
 * reports bad input by throwing; the parser turns that exception into an error text and null. At
 * play time, Sample converts normalised time to seconds through TimeAt and evaluates the curves,
 * and BlendSamples merges two such lists by path and property.
 */
#include "engine/core/json_text.h"
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/animation/animation_json.h"

namespace engine {

namespace {
struct PropertyName {
    ClipProperty property;
    const char* name;
};
// Both lookups below search this table, so a new ClipProperty needs a row here to be readable from
// files; without one its name comes out as "?".
constexpr PropertyName kPropertyNames[] = {
    {ClipProperty::PositionX, "position.x"}, {ClipProperty::PositionY, "position.y"},
    {ClipProperty::Rotation, "rotation"},    {ClipProperty::ScaleX, "scale.x"},
    {ClipProperty::ScaleY, "scale.y"},       {ClipProperty::TintR, "tint.r"},
    {ClipProperty::TintG, "tint.g"},         {ClipProperty::TintB, "tint.b"},
    {ClipProperty::TintA, "tint.a"},         {ClipProperty::Active, "active"},
};
}  // namespace

const char* ClipPropertyName(ClipProperty property) {
    for (const auto& p : kPropertyNames)
        if (p.property == property) return p.name;
    return "?";
}

// Leaves out untouched when the name is unknown.
bool ClipPropertyFromName(const std::string& name, ClipProperty& out) {
    for (const auto& p : kPropertyNames)
        if (name == p.name) return out = p.property, true;
    return false;
}

float AnimationClip::TimeAt(float normalizedTime, bool wrap) const {
    float n = normalizedTime;
    if (wrap) {
        // Subtracting the floor also wraps negative times: 1.25 gives 0.25 and -0.25 gives 0.75.
        // Exactly 1 becomes 0, so a wrapped clip is back at its start there, while a clamped one
        // holds its end.
        n -= std::floor(n);
    } else {
        n = n < 0 ? 0 : (n > 1 ? 1 : n);
    }
    return n * length;
}

void AnimationClip::Sample(float normalizedTime, bool wrap, std::vector<ClipSample>& out) const {
    const float t = TimeAt(normalizedTime, wrap);
    for (const auto& track : tracks) out.push_back({track.path, track.property, track.curve.Evaluate(t)});
}

// The pointer refers into the map, so it is valid only while the library lives and keeps that
// entry.
const AnimationClip* ClipLibrary::Find(const std::string& name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

// Clips are stored one by one, so those read before an exception stay in out. A clip whose name is
// already in out replaces the old one.
void ReadClipLibrary(const nlohmann::json& clips, const std::string& place, ClipLibrary& out) {
    using namespace animation_json;
    RequireObject(clips, place.empty() ? "clips" : place + ", clips");
    for (auto it = clips.begin(); it != clips.end(); ++it) {
        const std::string where = (place.empty() ? "" : place + ", ") + "clip '" + it.key() + "'";
        const auto& c = RequireObject(it.value(), where);
        CheckFields(c, where, {"length", "loop", "tracks"});
        AnimationClip clip;
        clip.name = it.key();
        clip.loop = Bool(c, "loop", false, where);
        auto tracks = c.find("tracks");
        if (tracks == c.end() || !tracks->is_array()) Fail(where, "needs a list of \"tracks\"");
        float end = 0;
        for (size_t i = 0; i < tracks->size(); ++i) {
            const std::string at = where + ", track " + std::to_string(i);
            const auto& t = RequireObject((*tracks)[i], at);
            CheckFields(t, at, {"path", "property", "keys"});
            ClipTrack track;
            track.path = String(t, "path", "", at);
            const std::string property = RequireString(t, "property", at);
            if (!ClipPropertyFromName(property, track.property))
                Fail(at, "unknown property '" + property + "' (position.x, position.y, rotation, scale.x, scale.y, "
                         "tint.r, tint.g, tint.b, tint.a, active)");
            if (!t.contains("keys")) Fail(at, "missing field 'keys'");
            track.curve = Curve(t["keys"], at);
            if (track.curve.Empty()) Fail(at, "a track needs at least one key");
            end = std::max(end, track.curve.EndTime());
            clip.tracks.push_back(std::move(track));
        }
        // Without a "length" the clip ends at its latest key: tracks ending at 0.5 and 1.2 give
        // 1.2. If the keys all sit at time 0, end stays 0 and the file must give a length.
        clip.length = Float(c, "length", end, where);
        if (!(clip.length > 0)) Fail(where, "length must be above 0 (give \"length\" or keys after time 0)");
        out.clips[clip.name] = std::move(clip);
    }
}

std::shared_ptr<const ClipLibrary> ParseClipLibrary(const std::string& text, const std::string& sourceName,
                                                    std::string& error) {
    nlohmann::json doc;
    if (!ParseJsonText(text, sourceName, doc, error)) {
        return nullptr;
    }
    try {
        animation_json::RequireObject(doc, "");
        animation_json::CheckFields(doc, "", {"clips"});
        if (!doc.contains("clips")) animation_json::Fail("", "missing field 'clips'");
        // Filled locally and returned only when complete, so a failure halfway discards the clips
        // already read.
        auto library = std::make_shared<ClipLibrary>();
        ReadClipLibrary(doc["clips"], "", *library);
        return library;
    } catch (const AnimationAssetError& e) {
        error = sourceName + ": " + e.what();
        return nullptr;
    }
}

void BlendSamples(std::vector<ClipSample>& a, const std::vector<ClipSample>& b, float weight) {
    for (const auto& s : b) {
        bool found = false;
        for (auto& existing : a) {
            if (existing.property == s.property && existing.path == s.path) {
                // Active is an on/off value, so it switches sides at weight 0.5 instead of passing
                // through fractions. Other values move linearly: 10 towards 20 at weight 0.25
                // gives 12.5.
                existing.value = existing.property == ClipProperty::Active
                                     ? (weight < 0.5f ? existing.value : s.value)
                                     : existing.value + (s.value - existing.value) * weight;
                found = true;
                break;
            }
        }
        if (!found) a.push_back(s);
    }
}

}  // namespace engine
