#pragma once
// Puts sampled clip values onto the animated object and its children: positions, rotations and
// scales on their transforms, tints on their sprite renderers, "active" on the objects.
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace engine {

class Transform;

// What a player of clips keeps between frames: the children its samples' paths named (found again
// only after some hierarchy changed) and the paths already reported missing.
struct ClipTargets {
    unsigned long long hierarchy = 0;  // Transform::HierarchyStamp() when `found` was filled
    const Transform* root = nullptr;
    std::vector<std::string> paths;  // by sample index
    std::vector<Transform*> found;
    std::vector<std::string> missingReported;
};

// A path that names no child is reported once per root and path, then skipped: a renamed child
// must not flood the log every frame.
void ApplyClipSamples(Transform& root, const std::vector<ClipSample>& samples, ClipTargets& targets);

}  // namespace engine
