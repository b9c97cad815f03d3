/*
 * Looks for broken or absent assets and words each fault as a line of text. CheckStartAssets reads
 * files without a running game. CheckAllAssets begins with its findings, then starts a GameHost
 * and loads the catalogue's scenes in it, gathering the errors they log. Earlier findings steer
 * later steps: a scene already named in a fault is not loaded, and a logged line that contains a
 * known fault is not added again. CheckSpritesDefined examines one scene, and GameHost uses it as
 * part of the check made when a scene loads.
 */
#include "app/host/AssetCheck.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "app/host/GameHost.h"
#include "common/BuildSettings.h"
#include "engine/animation/animation_assets.h"
#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/localization/localization.h"
#include "engine/render/sprite_assets.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_image.h"
#include "scenes/SceneManagerData.h"

namespace nilo {

namespace fs = std::filesystem;

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    // The size test must come first: with a tail longer than the text the subtraction would wrap
    // round and compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Every definition in animation/, by the kind its name tells, parsed now.
void CheckAnimations(engine::AssetStore& assets, std::vector<std::string>& faults) {
    // With an error code, a missing folder gives an empty listing instead of an exception.
    std::error_code ec;
    // Directory order is unspecified; the sorted set keeps the faults in the same order from run
    // to run.
    std::set<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(assets.Root()) / "animation", ec))
        if (e.path().extension() == ".json") files.insert(e.path());
    for (const fs::path& f : files) {
        const std::string file = f.filename().string();
        std::string error;
        bool ok = false;
        // The longer endings are tested first, since all these names end in .json. The numbers cut
        // from the name are the lengths of the endings: 11 for .clips.json, 14 for .skeleton.json
        // and 5 for .json, so walk.clips.json is looked up as walk.
        if (EndsWith(file, ".clips.json"))
            ok = engine::AnimationAssets::Clips(assets, file.substr(0, file.size() - 11), error) != nullptr;
        else if (EndsWith(file, ".skeleton.json"))
            ok = engine::AnimationAssets::Skeleton(assets, file.substr(0, file.size() - 14), error) != nullptr;
        else
            ok = engine::AnimationAssets::StateMachine(assets, file.substr(0, file.size() - 5), error) != nullptr;
        if (!ok) faults.push_back(error);
    }
}

}  // namespace

std::vector<std::string> CheckStartAssets(engine::AssetStore& assets, const SceneManagerData& catalogue) {
    std::vector<std::string> faults;
    // An empty list does not end the check: the animations and build settings are still examined.
    if (catalogue.sceneList.empty()) faults.push_back("Scenes.json: the scene list is empty");
    for (size_t i = 0; i < catalogue.sceneList.size(); ++i) {
        const std::string& name = catalogue.sceneList[i].scene.sceneName;
        // The name is checked before a path made from it is looked up on disk. The message holds
        // the name as QuotedText gives it, and CheckAllAssets searches for exactly that form to
        // learn which scenes not to load, so the two must stay alike.
        if (!engine::AssetStore::IsSafeName(name) || !assets.Exists(engine::AssetStore::ScenePath(name)))
            faults.push_back("Scenes.json: item " + std::to_string(i) + " names the scene " + engine::QuotedText(name) +
                             ", which has no file " + engine::QuotedText(engine::AssetStore::ScenePath(name)));
    }
    CheckAnimations(assets, faults);
    BuildSettings settings;
    std::string error;
    if (!BuildSettings::Load(assets, settings, error)) faults.push_back(error);
    return faults;
}

std::optional<std::string> CheckSpritesDefined(const engine::Scene& scene, const engine::SpriteLibrary& sprites) {
    // Counts the uses of each unknown name. The map is sorted, so the name reported is the first
    // in text order, whatever the order of the objects. An empty name means no sprite was chosen
    // and is no fault.
    std::map<std::string, int> unknown;
    for (const auto& o : scene.Objects()) {
        for (const engine::SpriteRenderer* r : o->GetComponents<engine::SpriteRenderer>())
            if (!r->sprite.empty() && !sprites.Get(r->sprite)) ++unknown[r->sprite];
        for (const engine::UIImage* i : o->GetComponents<engine::UIImage>())
            if (!i->sprite.empty() && !sprites.Get(i->sprite)) ++unknown[i->sprite];
    }
    if (unknown.empty()) return std::nullopt;
    const auto& [name, count] = *unknown.begin();
    std::string line = "no sprite named " + engine::QuotedText(name) + " (" + std::to_string(count) + " object" +
                       (count == 1 ? "" : "s") + ")";
    // A size of 2 leaves one other name, hence the singular. If leaf is used three times and rock
    // once, both unknown, the line names leaf with 3 objects and adds 1 other unknown name.
    if (unknown.size() > 1) line += ", and " + std::to_string(unknown.size() - 1) + " other unknown name" + (unknown.size() == 2 ? "" : "s");
    return line + "; is a sprite file missing?";
}

std::vector<std::string> CheckAllAssets(const std::string& assetRoot) {
    engine::AssetStore assets(assetRoot);
    SceneManagerData catalogue;
    std::string error;
    // Without a catalogue there are no scenes to go through, so this fault is returned alone.
    if (!SceneManagerData::Load(assetRoot, catalogue, error)) return {error};
    std::vector<std::string> faults = CheckStartAssets(assets, catalogue);
    for (const std::string& damaged : engine::DamagedSpriteFiles(assetRoot)) faults.push_back(damaged);
    std::set<std::string> badScenes;
    // Searching for the quoted name keeps a scene called Level1 from matching a fault about
    // Level10.
    for (const std::string& f : faults)
        for (const auto& item : catalogue.sceneList)
            if (f.find(engine::QuotedText(item.scene.sceneName)) != std::string::npos) badScenes.insert(item.scene.sceneName);

    // The game itself, on a folder of its own, loads every scene as a player's game would.
    char pattern[] = "/tmp/nilo-check-assets-XXXXXX";
    // mkdtemp writes the final name over the X characters and returns the same array, so the
    // pattern must be writable and must outlive `data`.
    const char* data = ::mkdtemp(pattern);
    if (!data) {
        faults.push_back("cannot make a scratch data folder to load the scenes in");
        return faults;
    }
    {
        // The host lives in this inner block so that it is destroyed, and has let go of its data
        // folder, before the folder is removed below.
        GameHost host;
        GameHostOptions options;
        options.dataDir = data;
        options.assetDir = assetRoot;
        if (!host.Start(options, error)) {
            faults.push_back(error + " (the scenes were not loaded)");
        } else {
            engine::Engine& e = host.GetEngine();
            if (const std::string& l = engine::Localization::Of(e).LoadError(); !l.empty()) faults.push_back(l);
            // What the scenes' components report as they come up is a fault too, once, however many
            // objects and scenes say it; and not again when it was found above.
            std::set<std::string> reported(faults.begin(), faults.end());
            std::vector<std::string> logged;
            engine::Log::SetSink([&](engine::LogLevel level, std::string_view message) {
                if (level == engine::LogLevel::Error) logged.emplace_back(message);
            });
            std::set<std::string> seen;
            for (const auto& item : catalogue.sceneList) {
                const std::string& name = item.scene.sceneName;
                // A scene listed twice in the catalogue is loaded once.
                if (badScenes.count(name) || !seen.insert(name).second) continue;
                // Emptied for each scene, so that the lines read after the load can be put down to
                // this scene's file.
                logged.clear();
                if (!host.LoadScene(name, error)) faults.push_back(error);
                e.RunFrame(1.0 / 60);  // the load takes its place at the end of the frame
                for (const std::string& line : logged) {
                    // Containing a known fault is enough, as a component may log it with a prefix
                    // of its own. Lines are remembered without the scene path, so the same message
                    // from a later scene is recognised; the path goes only into the fault.
                    const bool known = std::any_of(reported.begin(), reported.end(), [&](const std::string& f) {
                        return line.find(f) != std::string::npos;
                    });
                    if (!known && reported.insert(line).second)
                        faults.push_back(engine::AssetStore::ScenePath(name) + ": " + line);
                }
            }
            // The sink refers to `logged`, which ends with this block, so it must be taken off
            // before then.
            engine::Log::ResetSink();
            std::set<fs::path> templates;
            std::error_code ec;
            for (const auto& t : fs::directory_iterator(fs::path(assetRoot) / "templates", ec))
                if (t.path().extension() == ".json") templates.insert(t.path());
            // The scenes built those they use (a template may name objects of the scene that uses
            // it); the others are read, as the code that brings them would.
            for (const fs::path& t : templates) {
                nlohmann::json doc;
                if (!e.Assets().TemplateJson(t.stem().string(), doc, error)) faults.push_back(error);
            }
        }
    }
    // A scratch folder that cannot be removed neither throws nor counts as a fault of the assets.
    std::error_code ec;
    fs::remove_all(data, ec);
    return faults;
}

}  // namespace nilo
