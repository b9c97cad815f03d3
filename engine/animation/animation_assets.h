#pragma once
// Animation definitions by asset name, loaded once per asset folder and shared by every component
// that plays them (a level has dozens of platforms with the same wobble):
//   state machine "Wobble" → animation/Wobble.json
//   clip library "follower" → animation/follower.clips.json
//   skeleton "nilo" → animation/nilo.skeleton.json
#include <memory>
#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/animation/skeleton_definition.h"
#include "engine/animation/state_machine_definition.h"

namespace engine {

class AssetStore;

class AnimationAssets {
public:
    // Null with one message naming the file and the place on failure; failures are not cached.
    static std::shared_ptr<const StateMachineDefinition> StateMachine(AssetStore& assets, const std::string& name,
                                                                      std::string& error);
    static std::shared_ptr<const ClipLibrary> Clips(AssetStore& assets, const std::string& name, std::string& error);
    static std::shared_ptr<const SkeletonDefinition> Skeleton(AssetStore& assets, const std::string& name,
                                                              std::string& error);
    // Forgets every loaded definition (holders keep theirs).
    static void ClearCache();
};

namespace animation_json {
bool ReadFile(const std::string& path, std::string& text, std::string& error);
}

// A definition read straight from a file outside the asset folder (tools, tests), with its parser:
// ParseStateMachine, ParseClipLibrary or ParseSkeleton. On failure: null and "file: place: problem".
template <class Parse>
auto LoadAnimationFile(const std::string& path, Parse parse, std::string& error) -> decltype(parse(path, path, error)) {
    std::string text;
    if (!animation_json::ReadFile(path, text, error)) {
        error = path + ": " + error;
        return nullptr;
    }
    return parse(text, path, error);
}

}  // namespace engine
