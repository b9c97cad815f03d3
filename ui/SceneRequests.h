#pragma once
// The scene changes the level's panels ask for: the main menu, the same level again, the next
// level of the catalogue, the final scene.
namespace engine {
class Engine;
}

namespace nilo {

struct SceneRequests {
    static void LoadMainMenu(engine::Engine& engine);
    static void ReloadCurrentLevel(engine::Engine& engine);
    static bool IsNextAvailible(engine::Engine& engine);
    static void LoadNextLevel(engine::Engine& engine);
    static void LoadFinalScene(engine::Engine& engine);
};

}  // namespace nilo
