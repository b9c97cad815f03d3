#pragma once
// The game's assets checked as a whole, so that a broken copy is named at start instead of showing
// as a level that never loads or an animation that silently does nothing.
//
// At every start (cheap): the catalogue against the scene files, every animation definition (they
// load lazily, when a component first plays one) and the build settings. With nilo --check-assets,
// besides: every scene the catalogue names loaded as the game loads it, every template built, the
// sprites and sounds and languages, and every sprite a scene's renderers name. Each fault is one
// line naming the file.
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AssetStore;
class Scene;
class SpriteLibrary;
}  // namespace engine

namespace nilo {

class SceneManagerData;

// Faults found without starting the game, in the order found.
std::vector<std::string> CheckStartAssets(engine::AssetStore& assets, const SceneManagerData& catalogue);

// Every fault of the assets at `assetRoot`, starting a headless game on a scratch data folder.
std::vector<std::string> CheckAllAssets(const std::string& assetRoot);

// Sprite names that a scene's renderers and interface images use but no sprite file defines ("no sprite named 'x' (3
// objects); is a sprite file missing?"), or nullopt. Safe on a loader thread once the library is loaded.
std::optional<std::string> CheckSpritesDefined(const engine::Scene& scene, const engine::SpriteLibrary& sprites);

}  // namespace nilo
