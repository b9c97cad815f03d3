/*
 * Turns the text of a skeleton asset into a read-only SkeletonDefinition. ParseSkeleton parses the
 * JSON and fills one definition in three passes: bones first, then animations and draw order,
 * which both use FindBone to turn bone names into indices into the finished bone list. The readers
 * report a problem through Fail, whose exception ParseSkeleton turns into a null result and a
 * message, so a half-filled definition is not handed out.
 */
#include "engine/core/json_text.h"
#include "engine/animation/skeleton_definition.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/animation/animation_json.h"
#include "engine/render/sprite_library.h"

namespace engine {

using namespace animation_json;
using nlohmann::json;

// Linear search for the first match. ReadBones also calls it while the list is still growing, so
// there it sees just the bones read so far.
int SkeletonDefinition::FindBone(const std::string& boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

// The result points into the animations vector, so it holds only while the definition lives and
// that vector is unchanged.
const SkeletonAnimationDefinition* SkeletonDefinition::FindAnimation(const std::string& animationName) const {
    for (const auto& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

namespace {

// The shapes go through the sprite loader so that bones and sprites share one shape format (and
// its checks); its message is reworded to point at the bone.
std::shared_ptr<const Sprite> ReadArt(const json& shapes, const std::string& boneName, const std::string& where) {
    // Wraps the shapes as a sprite file with a single sprite named after the bone, the form
    // LoadText reads. json::array keeps the outer braces a list even with one element.
    json doc = {{"sprites", json::array({json{{"name", boneName}, {"pivot", {0, 0}}, {"shapes", shapes}}})}};
    SpriteLibrary library;
    std::string error;
    if (!library.LoadText(doc.dump(), "", {}, error)) {
        // Keep only the part after "sprite 'name', ": the shape index and the problem.
        const std::string marker = "sprite '" + boneName + "'";
        // A message without the marker is passed on whole.
        if (auto at = error.find(marker); at != std::string::npos) {
            error = error.substr(at + marker.size());
            while (!error.empty() && (error[0] == ',' || error[0] == ':' || error[0] == ' ')) error.erase(0, 1);
        }
        Fail(where, error);
    }
    // The library ends with this call; the returned shared pointer keeps the sprite alive for the
    // bone.
    return library.Get(boneName);
}

// A parent is looked up before its child is added, so a parent's index is below the child's. A
// bone that names itself or a later bone therefore fails, which also rules out cycles. For root,
// body and head in a chain, the parents become -1, 0 and 1.
void ReadBones(const json& doc, SkeletonDefinition& def) {
    auto it = doc.find("bones");
    if (it == doc.end() || !it->is_array() || it->empty()) Fail("bones", "a skeleton needs a list of bones");
    for (size_t i = 0; i < it->size(); ++i) {
        const json& b = (*it)[i];
        std::string where = "bone " + std::to_string(i);
        RequireObject(b, where);
        BoneDefinition bone;
        bone.name = RequireString(b, "name", where);
        where = "bone '" + bone.name + "'";
        CheckFields(b, where, {"name", "parent", "position", "rotation", "scale", "length", "shapes"});
        // Parents, tracks and the draw order refer to bones by name, so a repeated name would be
        // ambiguous.
        if (def.FindBone(bone.name) >= 0) Fail(where, "a second bone of that name");
        if (b.contains("parent")) {
            const std::string parent = String(b, "parent", "", where);
            bone.parent = def.FindBone(parent);
            if (bone.parent < 0) Fail(where, "unknown parent '" + parent + "' (parents are listed before their children)");
        }
        bone.position = Point(b, "position", {}, where);
        bone.rotation = Float(b, "rotation", 0, where);
        bone.scale = Point(b, "scale", {1, 1}, where);
        bone.length = Float(b, "length", 0, where);
        if (bone.length < 0) Fail(where, "length must not be negative");
        if (b.contains("shapes")) bone.art = ReadArt(b["shapes"], bone.name, where);
        def.bones.push_back(std::move(bone));
    }
}

// Runs after ReadBones, as tracks store bone indices. nlohmann::json keeps object keys sorted, so
// the animations end up in name order, not in file order.
void ReadAnimations(const json& doc, SkeletonDefinition& def) {
    auto it = doc.find("animations");
    if (it == doc.end()) return;
    RequireObject(*it, "animations");
    for (auto a = it->begin(); a != it->end(); ++a) {
        const std::string where = "animation '" + a.key() + "'";
        const json& src = RequireObject(a.value(), where);
        CheckFields(src, where, {"duration", "loop", "fadeIn", "playCount", "bones"});
        SkeletonAnimationDefinition anim;
        anim.name = a.key();
        anim.loop = Bool(src, "loop", true, where);
        anim.fadeIn = Float(src, "fadeIn", 0.1f, where);
        if (anim.fadeIn < 0) Fail(where, "fadeIn must not be negative");
        anim.playCount = Int(src, "playCount", 0, where);
        if (anim.playCount < 0) Fail(where, "playCount must not be negative (0 plays forever)");
        // Collects the latest end time of the animation's curves, the fallback for a missing
        // "duration".
        float end = 0;
        if (auto bones = src.find("bones"); bones != src.end()) {
            RequireObject(*bones, where + ", bones");
            for (auto b = bones->begin(); b != bones->end(); ++b) {
                const std::string at = where + ", bone '" + b.key() + "'";
                BoneTrack track;
                track.bone = def.FindBone(b.key());
                if (track.bone < 0) Fail(at, "no bone of that name in the skeleton");
                const json& curves = RequireObject(b.value(), at);
                CheckFields(curves, at, {"rotation", "x", "y", "scale.x", "scale.y"});
                // Ties each key to its curve so that one loop reads all five. A new curve needs an
                // entry here and in the field list above.
                const std::pair<const char*, AnimationCurve*> fields[] = {
                    {"rotation", &track.rotation}, {"x", &track.x}, {"y", &track.y},
                    {"scale.x", &track.scaleX},    {"scale.y", &track.scaleY}};
                for (auto [key, curve] : fields) {
                    // A curve that is not given stays empty and does not count towards end.
                    if (!curves.contains(key)) continue;
                    *curve = Curve(curves[key], at + ", " + key);
                    end = std::max(end, curve->EndTime());
                }
                anim.tracks.push_back(std::move(track));
            }
        }
        // A given "duration" wins, even over longer curves. Without it, curves ending at 0.4 and
        // 0.6 give 0.6, and an animation without curves gets 0, which the next check refuses.
        anim.duration = Float(src, "duration", end, where);
        if (!(anim.duration > 0)) Fail(where, "duration must be above 0 (give \"duration\" or keys after time 0)");
        def.animations.push_back(std::move(anim));
    }
}

// Lists each bone index exactly once. With bones root, body, head and a "drawOrder" of just head,
// the result is 2, 0, 1. Without "drawOrder" it is 0, 1, 2.
void ReadDrawOrder(const json& doc, SkeletonDefinition& def) {
    std::vector<bool> placed(def.bones.size(), false);
    if (auto it = doc.find("drawOrder"); it != doc.end()) {
        if (!it->is_array()) Fail("drawOrder", "expected a list of bone names");
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string where = "drawOrder " + std::to_string(i);
            if (!(*it)[i].is_string()) Fail(where, "expected a bone name");
            const std::string name = (*it)[i].get<std::string>();
            const int bone = def.FindBone(name);
            if (bone < 0) Fail(where, "unknown bone '" + name + "'");
            // placed catches repeats here and tells the last loop which bones are still to be
            // appended.
            if (placed[bone]) Fail(where, "bone '" + name + "' is listed twice");
            placed[bone] = true;
            def.drawOrder.push_back(bone);
        }
    }
    for (size_t b = 0; b < def.bones.size(); ++b)
        if (!placed[b]) def.drawOrder.push_back(static_cast<int>(b));
}

}  // namespace

std::shared_ptr<const SkeletonDefinition> ParseSkeleton(const std::string& text, const std::string& sourceName,
                                                        std::string& error) {
    json doc;
    if (!ParseJsonText(text, sourceName, doc, error)) {
        return nullptr;
    }
    try {
        RequireObject(doc, "");
        CheckFields(doc, "", {"bones", "animations", "defaultAnimation", "drawOrder"});
        auto def = std::make_shared<SkeletonDefinition>();
        def->name = sourceName;
        ReadBones(doc, *def);
        ReadAnimations(doc, *def);
        ReadDrawOrder(doc, *def);
        def->defaultAnimation = String(doc, "defaultAnimation", "", "defaultAnimation");
        // An empty name means no default and is accepted; another name must match an animation, so
        // this runs after ReadAnimations.
        if (!def->defaultAnimation.empty() && !def->FindAnimation(def->defaultAnimation))
            Fail("defaultAnimation", "unknown animation '" + def->defaultAnimation + "'");
        return def;
    } catch (const AnimationAssetError& e) {
        error = sourceName + ": " + e.what();
        return nullptr;
    }
}

}  // namespace engine
