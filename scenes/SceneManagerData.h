#pragma once
// The scene catalogue: every scene the scene manager can load, in order. An item's position is its
// catalogue index, which is a level's id everywhere in the game.
#include <optional>
#include <string>
#include <vector>

namespace nilo {

enum class SceneType : int { Menu = 0, Loader = 1, Level = 2, Intro = 3 };
const char* SceneTypeName(SceneType type);

struct SceneField {
    std::string sceneName;
    const std::string& SceneName() const { return sceneName; }
    operator const std::string&() const { return sceneName; }
};

struct SceneData {
    std::string Comment = "New Item";
    SceneField scene;
    SceneType sceneType = SceneType::Menu;
    std::optional<int> intro;  // catalogue index of the intro played before this level
    // The world a level belongs to (1, 2, 3...): the level grid shows the levels world by world.
    // 0 for anything that is not in a world.
    int world = 0;
};

class SceneManagerData {
public:
    std::vector<SceneData> sceneList;

    // Reads a catalogue asset (assets/NAME.json, by default "Scenes"). False with one message naming
    // file and item.
    static bool Load(const std::string& assetRoot, SceneManagerData& out, std::string& error,
                     const std::string& assetName = "Scenes");
    static bool Parse(const std::string& displayName, const std::string& text, SceneManagerData& out,
                      std::string& error);

    // Lookups, each the first match in list order; -1 when none.
    int LoaderIndex() const;
    int MainMenuIndex() const;
    // The first Level item whose scene is the one at this path ("scenes/Level 10.json"). The whole
    // file name must match: "Level 1" must not claim a scene loaded from "Level 10".
    int LevelIndexOfPath(const std::string& scenePath) const;
    // The first item whose scene name contains the text.
    int IndexContaining(const std::string& text) const;
    int FirstLevelIndex() const;
    int Count() const { return static_cast<int>(sceneList.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < static_cast<int>(sceneList.size()); }
};

}  // namespace nilo
