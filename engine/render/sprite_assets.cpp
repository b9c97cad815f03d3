/*
 * Keeps one SpriteLibrary per asset root string, filled from that root's sprites folder the first
 * time it is asked for. The sprites and the failure messages come from the same load, so either
 * can be asked for first.
 */
#include "engine/render/sprite_assets.h"

#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

struct LoadedSprites {
    std::unique_ptr<SpriteLibrary> library;
    std::vector<std::string> failures;  // one message per damaged file
};

LoadedSprites& Load(const std::string& assetRoot) {
    static std::map<std::string, LoadedSprites> libraries;
    // Map nodes stay put, so references handed out earlier survive the insertion of another root.
    LoadedSprites& slot = libraries[assetRoot];
    if (!slot.library) {
        slot.library = std::make_unique<SpriteLibrary>(assetRoot);
        std::string error;
        // A root without a sprites folder gives an empty library and no failure.
        if (std::filesystem::is_directory(std::filesystem::path(assetRoot) / "sprites"))
            slot.library->LoadDirectory("sprites", error, &slot.failures);
    }
    return slot;
}

}  // namespace

SpriteLibrary& SpritesOf(const std::string& assetRoot) { return *Load(assetRoot).library; }

const std::vector<std::string>& DamagedSpriteFiles(Engine& engine) { return Load(engine.Assets().Root()).failures; }
const std::vector<std::string>& DamagedSpriteFiles(const std::string& assetRoot) { return Load(assetRoot).failures; }

SpriteLibrary& SpritesOf(Engine& engine) { return SpritesOf(engine.Assets().Root()); }

}  // namespace engine
