/*
 * Reads the scene catalogue from a JSON asset and answers index lookups on it. Load checks the
 * asset name and reads the text; Parse validates it strictly, item by item, and stops at the first
 * problem with a message naming the item and, where it applies, the field. An item's position in
 * sceneList is its identity, used by intro links and by the level progress, so reordering the list
 * changes what stored indices mean. The lookups scan from the front and return the first match, or
 * -1.
 */
#include "scenes/SceneManagerData.h"

#include <fstream>
#include <sstream>

#include "engine/core/asset_store.h"
#include "engine/core/json_text.h"

namespace nilo {

const char* SceneTypeName(SceneType type) {
    switch (type) {
        case SceneType::Menu: return "Menu";
        case SceneType::Loader: return "Loader";
        case SceneType::Level: return "Level";
        case SceneType::Intro: return "Intro";
    }
    return "Unknown";
}

bool SceneManagerData::Load(const std::string& assetRoot, SceneManagerData& out, std::string& error,
                            const std::string& assetName) {
    engine::AssetStore store(assetRoot);
    const std::string file = assetName + ".json";
    // A slash is refused, so the name can't reach into a folder. The return uses the comma
    // operator: it fills error, then yields false, a form repeated throughout Parse.
    if (assetName.find('/') != std::string::npos || !engine::AssetStore::IsSafeName(file))
        return error = "scene catalogue '" + assetName + "': not an asset name", false;
    std::string text;
    if (!store.ReadText(file, text, error)) return false;
    return Parse(file, text, out, error);
}

bool SceneManagerData::Parse(const std::string& displayName, const std::string& text, SceneManagerData& out,
                             std::string& error) {
    nlohmann::json doc;
    if (!engine::AssetStore::ParseJson(displayName, text, doc, error)) return false;
    if (!doc.is_object() || !doc.contains("sceneList") || !doc["sceneList"].is_array()) {
        error = displayName + ": the catalogue needs a \"sceneList\" list";
        return false;
    }
    // Everything is built in this local and moved to out at the very end, so a failed parse leaves
    // the caller's catalogue as it was.
    SceneManagerData data;
    const auto& list = doc["sceneList"];
    // An intro named by its scene is found once every item is known; it may stand further down.
    std::vector<std::pair<size_t, std::string>> introsByName;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& item = list[i];
        const std::string where = displayName + ": item " + std::to_string(i);
        if (!item.is_object()) {
            error = where + ": expected an object";
            return false;
        }
        SceneData d;
        for (auto& [key, value] : item.items()) {
            if (key == "Comment") {
                if (!value.is_string()) return error = where + ", field 'Comment': expected a string", false;
                d.Comment = value.get<std::string>();
            } else if (key == "scene") {
                if (!value.is_object() || !value.contains("sceneName") || !value["sceneName"].is_string())
                    return error = where + ", field 'scene': expected {\"sceneName\": name}", false;
                d.scene.sceneName = value["sceneName"].get<std::string>();
            } else if (key == "sceneType") {
                long long type = 0;
                // The range must match SceneType: the number is cast straight to the enum below,
                // and a new type needs the limit, the message and SceneTypeName extended.
                if (!engine::JsonIntegerIn(value, 0, 3, type))
                    return error = where + ", field 'sceneType': expected 0 (Menu), 1 (Loader), 2 (Level) or 3 (Intro)",
                           false;
                d.sceneType = static_cast<SceneType>(type);
            } else if (key == "intro") {
                // Null counts as no intro given, leaving the field at its default.
                if (value.is_null()) continue;
                if (value.is_string()) {
                    introsByName.emplace_back(i, value.get<std::string>());
                    continue;
                }
                long long intro = 0;
                // The limit comes from the whole list, not from the items read so far, so an intro
                // may point to a later item: in a list of 6, indices 0 to 5 pass.
                if (!engine::JsonIntegerIn(value, 0, static_cast<long long>(list.size()) - 1, intro))
                    return error = where + ", field 'intro': expected the index of another item or null", false;
                d.intro = static_cast<int>(intro);
            } else if (key == "world") {
                long long world = 0;
                if (!engine::JsonIntegerIn(value, 0, 99, world))
                    return error = where + ", field 'world': expected a world number from 0 (none) to 99", false;
                d.world = static_cast<int>(world);
            } else {
                // Unknown keys are errors, so a misspelt field is reported instead of silently
                // ignored; a new field needs its own branch here.
                return error = where + ": unknown field '" + key + "'", false;
            }
        }
        // Checked after all the keys, since they can come in any order and "scene" may be absent
        // altogether.
        if (d.scene.sceneName.empty()) return error = where + ": has no scene name", false;
        data.sceneList.push_back(std::move(d));
    }
    // Every item has been stored by now, so the indices are final. If two items share the scene
    // name, the first one is taken.
    for (const auto& [item, name] : introsByName) {
        int found = -1;
        for (size_t k = 0; k < data.sceneList.size() && found < 0; ++k)
            if (data.sceneList[k].scene.sceneName == name) found = static_cast<int>(k);
        if (found < 0)
            return error = displayName + ": item " + std::to_string(item) + ", field 'intro': no item has the scene " +
                           engine::QuotedText(name),
                   false;
        data.sceneList[item].intro = found;
    }
    out = std::move(data);
    return true;
}

int SceneManagerData::LoaderIndex() const {
    for (size_t i = 0; i < sceneList.size(); ++i)
        if (sceneList[i].sceneType == SceneType::Loader) return static_cast<int>(i);
    return -1;
}

// Matches any scene whose name contains this text, so an earlier item with the same words in its
// name would be chosen instead.
int SceneManagerData::MainMenuIndex() const { return IndexContaining("Main Menu"); }

int SceneManagerData::LevelIndexOfPath(const std::string& scenePath) const {
    // "Scenes/Level 3.json" gives "Level 3". Without a slash, find_last_of returns npos and adding
    // 1 wraps to 0, which keeps the whole string. The name must then equal a level's scene name
    // exactly, including case.
    std::string stem = scenePath.substr(scenePath.find_last_of('/') + 1);
    if (stem.size() > 5 && stem.ends_with(".json")) stem.resize(stem.size() - 5);
    for (size_t i = 0; i < sceneList.size(); ++i)
        if (sceneList[i].sceneType == SceneType::Level && sceneList[i].scene.sceneName == stem)
            return static_cast<int>(i);
    return -1;
}

int SceneManagerData::IndexContaining(const std::string& text) const {
    for (size_t i = 0; i < sceneList.size(); ++i)
        if (sceneList[i].scene.sceneName.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

int SceneManagerData::FirstLevelIndex() const {
    for (size_t i = 0; i < sceneList.size(); ++i)
        if (sceneList[i].sceneType == SceneType::Level) return static_cast<int>(i);
    return -1;
}

}  // namespace nilo
