#pragma once
// The sprites of an assets folder (its sprites/*.json), loaded once on first use and shared by
// every component that names a sprite.
#include <string>
#include <vector>

#include "engine/render/sprite_library.h"

namespace engine {

class Engine;

// The library for the engine's assets folder. The sprites of good files stay usable whatever the
// others hold; the bad ones are not logged here but kept for the one who answers for the start
// (DamagedSpriteFiles), so that each is reported once.
SpriteLibrary& SpritesOf(Engine& engine);
SpriteLibrary& SpritesOf(const std::string& assetRoot);
// The message of each sprite file that could not be loaded (loading the library if need be).
const std::vector<std::string>& DamagedSpriteFiles(Engine& engine);
const std::vector<std::string>& DamagedSpriteFiles(const std::string& assetRoot);

}  // namespace engine
