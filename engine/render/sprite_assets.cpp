#include "engine/render/sprite_assets.h"

#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

SpriteLibrary& SpritesOf(const std::string& assetRoot) {
    static std::map<std::string, std::unique_ptr<SpriteLibrary>> libraries;
    auto& slot = libraries[assetRoot];
    if (!slot) {
        slot = std::make_unique<SpriteLibrary>(assetRoot);
        std::string error;
        if (std::filesystem::is_directory(std::filesystem::path(assetRoot) / "sprites") &&
            !slot->LoadDirectory("sprites", error))
            Log::Error(error);
    }
    return *slot;
}

SpriteLibrary& SpritesOf(Engine& engine) { return SpritesOf(engine.Assets().Root()); }

}  // namespace engine
