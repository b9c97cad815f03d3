#pragma once
// Scene and template files.
//
// A scene file:
//   { "name": "Demo", "physicsStep": 0.02,
//     "objects": [
//       { "id": "ground", "name": "Ground", "tag": "Untagged", "layer": 0, "active": true,
//         "position": [0, -2], "rotation": 0, "scale": [1, 1], "parent": "world",
//         "components": [ { "type": "BoxCollider2D", "size": [20, 1] } ] },
//       { "id": "hero", "template": "Hero", "position": [-3, 0],
//         "components": [ { "type": "Jumper", "jumpForce": 9 } ],
//         "overrides": { "Feet": { "position": [0, -0.55] } } } ] }
//
// A template file has the same "objects" list; its first object without a parent is the root. An
// instance's keys and components override the root's (components merge by type), "overrides" reach
// the template's other objects by their ids. A reference names an object id; inside a template, ids
// of the template come first.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class AssetStore;
class Scene;
class SceneObject;

// Builds a scene that is not live yet. On failure returns null and sets error to one message naming
// the file, the object and the field.
std::unique_ptr<Scene> BuildScene(AssetStore& assets, const std::string& displayPath, const nlohmann::json& doc,
                                  std::string& error, const std::function<void(float)>& progress = {});
std::unique_ptr<Scene> BuildSceneFromText(AssetStore& assets, const std::string& displayPath,
                                          const std::string& text, std::string& error);
// Reads assets/scenes/NAME.json.
std::unique_ptr<Scene> LoadSceneFile(AssetStore& assets, const std::string& sceneName, std::string& error,
                                     const std::function<void(float)>& progress = {});
// Reads assets/scenes/NAME.json a share at a time, for a caller without threads that spreads a
// load over frames: each Step() works until its time is up, and at least one share (the first: the
// file read and its templates expanded; then an object, a component list or a component's fields).
// Progress, the scene and the error are those of LoadSceneFile.
class SceneFileBuild {
public:
    SceneFileBuild(AssetStore& assets, std::string sceneName, std::function<void(float)> progress = {});
    ~SceneFileBuild();
    // True once finished; then TakeScene() gives the scene, or null with Error() saying why.
    bool Step(std::chrono::steady_clock::duration budget);
    std::unique_ptr<Scene> TakeScene();
    const std::string& Error() const;

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

// Builds the prototype of a template into a holding scene; returns its root.
SceneObject* BuildTemplatePrototype(AssetStore& assets, const std::string& name, Scene& into, std::string& error);

}  // namespace engine
