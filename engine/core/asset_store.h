#pragma once
// Files under the assets folder: JSON documents with precise syntax errors, object templates (kept as
// prototypes that copies are made from) and the path rules that keep every name inside the folder.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace engine {

class Scene;
class SceneObject;

class AssetStore {
public:
    explicit AssetStore(std::string root);
    ~AssetStore();
    const std::string& Root() const { return root_; }

    // relPath like "scenes/Demo.json". False with a message naming the file on any problem.
    bool ReadText(const std::string& relPath, std::string& out, std::string& error) const;
    // Syntax errors give "file:line:column: ...".
    bool ReadJson(const std::string& relPath, nlohmann::json& out, std::string& error) const;
    static bool ParseJson(const std::string& displayName, const std::string& text, nlohmann::json& out,
                          std::string& error);
    bool Exists(const std::string& relPath) const;

    // A name is safe when it stays inside the assets folder: no "..", no absolute path, no NUL.
    static bool IsSafeName(const std::string& name);
    static std::string ScenePath(const std::string& sceneName) { return "scenes/" + sceneName + ".json"; }
    static std::string TemplatePath(const std::string& name) { return "templates/" + name + ".json"; }

    // Parsed template document (thread-safe, cached).
    bool TemplateJson(const std::string& name, nlohmann::json& out, std::string& error);
    // Prototype object of a template, built once; null with a logged error on failure. Main thread.
    const SceneObject* Template(const std::string& name);

private:
    std::string root_;
    std::mutex mutex_;
    std::unordered_map<std::string, nlohmann::json> templateJson_;
    std::unique_ptr<Scene> prototypes_;
    std::unordered_map<std::string, SceneObject*> prototypeByName_;
};

}  // namespace engine
