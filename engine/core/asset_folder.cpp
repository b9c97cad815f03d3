/*
 * Finds the folder the game reads its assets from by testing candidate folders for the scene
 * catalogue and keeping the first that holds it. A set override is the sole candidate; otherwise
 * places derived from the executable's path come first and the fallback last. SearchAssetFolder
 * works from its arguments and the disk, while AssetFolder feeds it the environment and keeps the
 * answer. Folders tested are recorded in `tried`, from which DescribeMissingAssets builds its
 * message.
 */
#include "engine/core/asset_folder.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {
constexpr const char* kCatalogue = "Scenes.json";

bool HoldsAssets(const std::filesystem::path& folder) {
    std::error_code ec;
    // With the error_code overload, a missing or unreadable folder counts as false instead of
    // throwing.
    return std::filesystem::is_regular_file(folder / kCatalogue, ec);
}
}  // namespace

AssetFolderSearch SearchAssetFolder(const char* override, const std::filesystem::path& executable,
                                    const std::filesystem::path& fallback) {
    AssetFolderSearch search;
    if (override && *override) {
        // An explicit folder is never second-guessed: a wrong one is reported, not searched past.
        // A relative one is taken from the working folder now, once: the loaders join asset paths
        // under the root, and a relative root joined twice points nowhere.
        std::error_code ec;
        std::filesystem::path folder = std::filesystem::absolute(override, ec);
        if (ec) folder = override;
        search.tried.push_back(folder);
        search.fromEnvironment = true;
        if (HoldsAssets(folder)) search.found = folder;
        return search;
    }
    std::vector<std::filesystem::path> places;
    if (!executable.empty()) {
        const std::filesystem::path bin = executable.parent_path();
        // Normalising is purely textual: a program in /usr/games gives /usr/games/../share/X,
        // which becomes /usr/share/X.
        places.push_back((bin / ".." / "share" / NILO_APP_FOLDER).lexically_normal());
        places.push_back(bin / "assets");
    }
    if (!fallback.empty()) places.push_back(fallback);
    for (const auto& place : places) {
        search.tried.push_back(place);
        if (HoldsAssets(place)) {
            search.found = place;
            break;
        }
    }
    return search;
}

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : self;
}

const AssetFolderSearch& AssetFolder() {
#ifdef NILO_DEVELOPMENT_BUILD
    const std::filesystem::path fallback = NILO_DEFAULT_ASSET_DIR;
#else
    const std::filesystem::path fallback;
#endif
    // Initialised on the first call, so a later change to NILO_ASSETS has no effect in this
    // process.
    static const AssetFolderSearch search =
        SearchAssetFolder(std::getenv("NILO_ASSETS"), ExecutablePath(), fallback);
    return search;
}

std::string DescribeMissingAssets(const AssetFolderSearch& search) {
    std::string places;
    for (const auto& p : search.tried) places += (places.empty() ? "" : ", ") + p.string();
    // An override search tried exactly one folder, so `places` is that single path here.
    if (search.fromEnvironment)
        return "NILO_ASSETS='" + places + "' holds no " + kCatalogue +
               ": point it at the game's assets folder";
    return std::string("no game assets found (looked in ") + places +
           "); set NILO_ASSETS to the folder that holds " + kCatalogue;
}

}  // namespace engine
