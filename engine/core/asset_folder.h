#pragma once
// Where the game's assets are. The executable finds them from its own location, so a build tree
// and an installed copy both run without being told:
//   NILO_ASSETS                  set by a developer: used as it stands, no search
//   <bin>/../share/<program>     an install (/usr/games/nilo with /usr/share/nilo; the build names the program)
//   <bin>/assets                 a build tree (the build links the source assets beside nilo)
// A folder counts when it holds the scene catalogue (Scenes.json).
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct AssetFolderSearch {
    std::filesystem::path found;               // empty: none of the places holds the assets
    std::vector<std::filesystem::path> tried;  // in search order, for the message
    bool fromEnvironment = false;
};

// The search itself: override is NILO_ASSETS's value (empty or null: not set), executable the
// program's own path, fallback a last place to look (empty: none).
AssetFolderSearch SearchAssetFolder(const char* override, const std::filesystem::path& executable,
                                    const std::filesystem::path& fallback = {});

// The search for this process, done once. Development builds also look in the source tree's
// assets, so test programs outside the build's top folder find them.
const AssetFolderSearch& AssetFolder();

// "no game assets found (looked in A, B); set NILO_ASSETS to the folder that holds Scenes.json"
std::string DescribeMissingAssets(const AssetFolderSearch& search);

// The running program's path (/proc/self/exe); empty if it cannot be read.
std::filesystem::path ExecutablePath();

}  // namespace engine
