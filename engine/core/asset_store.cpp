/*
 * Reads files below one root folder and turns them into text, JSON or template prototypes. File
 * access goes through the name check before the root is put in front of the name, and failures
 * come back as a message naming what was asked for. Templates have two caches: parsed documents,
 * guarded by the mutex, and built prototypes, which take no lock and so belong to one thread.
 */
#include "engine/core/asset_store.h"

#include <sstream>

#include "engine/core/file_read.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"

namespace engine {

AssetStore::AssetStore(std::string root) : root_(std::move(root)) {
    prototypes_ = std::make_unique<Scene>("Templates");
}

// Defined here, where Scene is a complete type, because the unique_ptr member has to delete one.
AssetStore::~AssetStore() = default;

bool AssetStore::IsSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    if (name.find('\\') != std::string::npos) return false;
    std::stringstream parts(name);
    std::string part;
    // Only a whole part equal to ".." is refused: "a/../b" fails, while "a..b" passes.
    while (std::getline(parts, part, '/'))
        if (part == "..") return false;
    return true;
}

bool AssetStore::Exists(const std::string& relPath) const {
    if (!IsSafeName(relPath)) return false;
    std::error_code ec;
    return std::filesystem::exists(root_ + "/" + relPath, ec);
}

bool AssetStore::ReadText(const std::string& relPath, std::string& out, std::string& error) const {
    if (!IsSafeName(relPath)) {
        error = relPath + ": not a name inside the assets folder";
        return false;
    }
    std::string why;
    switch (ReadRegularFile(root_ + "/" + relPath, kMaxAssetFileSize, out, why)) {
        case FileReadStatus::Ok: return true;
        case FileReadStatus::Missing: error = relPath + ": file not found in " + root_; return false;
        default: error = relPath + ": " + why; return false;
    }
}

bool AssetStore::ParseJson(const std::string& displayName, const std::string& text, nlohmann::json& out,
                           std::string& error) {
    return ParseJsonText(text, displayName, out, error);
}

bool AssetStore::ReadJson(const std::string& relPath, nlohmann::json& out, std::string& error) const {
    std::string text;
    if (!ReadText(relPath, text, error)) return false;
    return ParseJson(relPath, text, out, error);
}

bool AssetStore::TemplateJson(const std::string& name, nlohmann::json& out, std::string& error) {
    {
        // The lock covers the lookup and the store but not the file read between them, so a slow
        // read holds up no other thread. Two threads that miss together both read the file, and
        // the later store replaces the earlier.
        std::lock_guard lock(mutex_);
        if (auto it = templateJson_.find(name); it != templateJson_.end()) {
            out = it->second;
            return true;
        }
    }
    // The bare name is checked as well as the path made from it: "/x" would become
    // "templates//x.json", which passes the check in ReadText.
    if (!IsSafeName(name)) {
        error = "template '" + name + "': not a name inside the assets folder";
        return false;
    }
    nlohmann::json doc;
    if (!ReadJson(TemplatePath(name), doc, error)) return false;
    std::lock_guard lock(mutex_);
    templateJson_[name] = doc;
    out = std::move(doc);
    return true;
}

const SceneObject* AssetStore::Template(const std::string& name) {
    if (auto it = prototypeByName_.find(name); it != prototypeByName_.end()) return it->second;
    std::string error;
    SceneObject* root = BuildTemplatePrototype(*this, name, *prototypes_, error);
    // A failure is not remembered, so the next call for this name builds again and logs again.
    if (!root) {
        Log::Error(error);
        return nullptr;
    }
    prototypeByName_[name] = root;
    return root;
}

}  // namespace engine
