#pragma once
// The sprites of an assets folder (its sprites/*.json), loaded once on first use and shared by
// every component that names a sprite.
#include <string>
#include <vector>

#include "engine/render/sprite_library.h"

namespace engine {

class Engine;

// The library for the engine's assets folder. A bad definition file is logged once, naming file
// and place; the sprites of the files before it stay usable.
SpriteLibrary& SpritesOf(Engine& engine);
SpriteLibrary& SpritesOf(const std::string& assetRoot);
// The message of each sprite file that could not be loaded (loading the library if need be).
const std::vector<std::string>& DamagedSpriteFiles(Engine& engine);

}  // namespace engine
