#include "engine/core/asset_store.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"

namespace engine {

AssetStore::AssetStore(std::string root) : root_(std::move(root)) {
    prototypes_ = std::make_unique<Scene>("Templates");
}

AssetStore::~AssetStore() = default;

bool AssetStore::IsSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    if (name.find('\\') != std::string::npos) return false;
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == "..") return false;
    return true;
}

bool AssetStore::Exists(const std::string& relPath) const {
    if (!IsSafeName(relPath)) return false;
    std::ifstream f(root_ + "/" + relPath);
    return f.good();
}

bool AssetStore::ReadText(const std::string& relPath, std::string& out, std::string& error) const {
    if (!IsSafeName(relPath)) {
        error = relPath + ": not a name inside the assets folder";
        return false;
    }
    std::ifstream f(root_ + "/" + relPath, std::ios::binary);
    if (!f) {
        error = relPath + ": file not found in " + root_;
        return false;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

bool AssetStore::ParseJson(const std::string& displayName, const std::string& text, nlohmann::json& out,
                           std::string& error) {
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is the 1-based offset where parsing stopped.
        size_t line = 1, column = 1;
        const size_t end = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] parse error at line 1, column 2: " prefix.
        if (auto p = what.find(": "); p != std::string::npos && what.rfind("[json.exception", 0) == 0)
            what = what.substr(p + 2);
        error = displayName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": syntax error: " + what;
        return false;
    }
}

bool AssetStore::ReadJson(const std::string& relPath, nlohmann::json& out, std::string& error) const {
    std::string text;
    if (!ReadText(relPath, text, error)) return false;
    return ParseJson(relPath, text, out, error);
}

bool AssetStore::TemplateJson(const std::string& name, nlohmann::json& out, std::string& error) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = templateJson_.find(name); it != templateJson_.end()) {
            out = it->second;
            return true;
        }
    }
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
    if (!root) {
        Log::Error(error);
        return nullptr;
    }
    prototypeByName_[name] = root;
    return root;
}

}  // namespace engine
