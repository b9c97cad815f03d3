/*
 * Finds animation definitions by name, reading and parsing a file when its definition is not yet
 * cached. The three public loaders differ in file suffix, parser and result type, and share
 * LoadCached for the name check, lookup, reading and storing. The cache is one process-wide map
 * behind a mutex, holding shared pointers with their type erased.
 */
#include "engine/animation/animation_assets.h"

#include <map>
#include <mutex>

#include "engine/core/asset_store.h"

namespace engine {

namespace {

std::mutex cacheMutex;
std::map<std::string, std::shared_ptr<const void>> cache;  // by asset root + relative path

template <class T, class ParseFn>
std::shared_ptr<const T> LoadCached(AssetStore& assets, const std::string& name, const std::string& relPath,
                                    ParseFn parse, std::string& error) {
    if (name.empty() || !AssetStore::IsSafeName(name)) {
        error = "animation asset name '" + name + "' is not a file name inside the assets folder";
        return nullptr;
    }
    // The root is part of the key, so the same name in two asset folders gives two entries.
    const std::string key = assets.Root() + "\n" + relPath;
    {
        // The lock is released before the file is read and parsed, so a slow load does not hold up
        // other lookups. Two threads may then load the same file at once; both get a valid
        // definition and the later store replaces the earlier.
        std::lock_guard lock(cacheMutex);
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<const T>(it->second);
    }
    std::string text;
    if (!assets.ReadText(relPath, text, error)) return nullptr;
    std::shared_ptr<const T> loaded = parse(text, relPath, error);
    // Returning before the store means that a corrected file can load on the next call.
    if (!loaded) return nullptr;
    std::lock_guard lock(cacheMutex);
    cache[key] = loaded;
    return loaded;
}

}  // namespace

std::shared_ptr<const StateMachineDefinition> AnimationAssets::StateMachine(AssetStore& assets, const std::string& name,
                                                                            std::string& error) {
    return LoadCached<StateMachineDefinition>(assets, name, "animation/" + name + ".json", ParseStateMachine, error);
}

std::shared_ptr<const ClipLibrary> AnimationAssets::Clips(AssetStore& assets, const std::string& name,
                                                          std::string& error) {
    return LoadCached<ClipLibrary>(assets, name, "animation/" + name + ".clips.json", ParseClipLibrary, error);
}

std::shared_ptr<const SkeletonDefinition> AnimationAssets::Skeleton(AssetStore& assets, const std::string& name,
                                                                    std::string& error) {
    return LoadCached<SkeletonDefinition>(assets, name, "animation/" + name + ".skeleton.json", ParseSkeleton, error);
}

void AnimationAssets::ClearCache() {
    std::lock_guard lock(cacheMutex);
    cache.clear();
}

}  // namespace engine
