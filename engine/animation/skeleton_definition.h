#pragma once
// A skeleton as data: bones (each drawn as vector shapes in its own space) and named animations of
// per-bone curves. Read from assets/animation/NAME.skeleton.json:
//
//   {"bones": [{"name": "root"},
//              {"name": "body", "parent": "root", "position": [0, 0.5], "rotation": 0, "length": 0.6,
//               "shapes": [{"kind": "roundedRect", "size": [0.6, 0.8], "radius": 0.2, "fill": "#f5a623"}]}],
//    "animations": {"Run": {"duration": 0.4, "loop": true, "fadeIn": 0.1,
//                           "bones": {"body": {"rotation": [[0, -5, 0, 0], [0.2, 5, 0, 0], [0.4, -5, 0, 0]],
//                                              "y": [[0, 0], [0.2, 0.05], [0.4, 0]]}}}},
//    "defaultAnimation": "Idle"}
//
// Bones are listed parents first and drawn in list order, unless "drawOrder" lists bone names back to
// front (bones it leaves out follow in list order). Shapes use the sprite file's shape format.
// Bone curves add to the rest pose: "rotation" (degrees), "x", "y" (units); "scale.x", "scale.y"
// multiply it. "playCount" (0: forever) says how often an animation plays when faded in.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/vec.h"
#include "engine/math/animation_curve.h"

namespace engine {

struct Sprite;

struct BoneDefinition {
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 for a root
    Vec2 position;    // rest pose, in the parent's space
    float rotation = 0;
    Vec2 scale{1, 1};
    float length = 0;
    std::shared_ptr<const Sprite> art;  // the bone's shapes, pivot at the bone's origin; may be null
};

struct BoneTrack {
    int bone = 0;
    AnimationCurve rotation, x, y, scaleX, scaleY;  // empty curves leave the rest value
};

struct SkeletonAnimationDefinition {
    std::string name;
    float duration = 1;
    bool loop = true;
    float fadeIn = 0.1f;  // seconds of cross-fade when it is faded in with its own settings
    int playCount = 0;    // 0: plays until another animation replaces it
    std::vector<BoneTrack> tracks;
};

struct SkeletonDefinition {
    std::string name;
    std::vector<BoneDefinition> bones;
    std::vector<SkeletonAnimationDefinition> animations;
    std::string defaultAnimation;
    std::vector<int> drawOrder;  // every bone once, back to front


    int FindBone(const std::string& boneName) const;
    const SkeletonAnimationDefinition* FindAnimation(const std::string& animationName) const;
};

// On failure: null, and one message "source: place: problem" (syntax errors give line and column).
std::shared_ptr<const SkeletonDefinition> ParseSkeleton(const std::string& text, const std::string& sourceName,
                                                        std::string& error);

}  // namespace engine
