#pragma once
// Puts sampled clip values onto the animated object and its children: positions, rotations and
// scales on their transforms, tints on their sprite renderers, "active" on the objects.
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace engine {

class Transform;

// A path that names no child is reported once per root and path (through missingReported), then
// skipped: a renamed child must not flood the log every frame.
void ApplyClipSamples(Transform& root, const std::vector<ClipSample>& samples, std::vector<std::string>& missingReported);

}  // namespace engine
