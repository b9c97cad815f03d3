#pragma once
// Reading the animation asset files (state machines, clips, skeletons): syntax errors with line and
// column, and typed field readers that stop at the first problem with the place it was found.
// Loaders throw AnimationAssetError inside their own .cpp and turn it into one message at the top;
// nothing of it crosses a public API.
#include <initializer_list>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/vec.h"
#include "engine/math/animation_curve.h"

namespace engine {

struct AnimationAssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace animation_json {

// Reads and parses a whole file; a missing file says "cannot open".
bool ReadFile(const std::string& path, std::string& text, std::string& error);

[[noreturn]] void Fail(const std::string& place, const std::string& message);

// Every key of obj must be one of allowed: a typo in a field name is an error, not a silent default.
void CheckFields(const nlohmann::json& obj, const std::string& place, std::initializer_list<const char*> allowed);
const nlohmann::json& RequireObject(const nlohmann::json& j, const std::string& place);

float Float(const nlohmann::json& obj, const char* key, float fallback, const std::string& place);
int Int(const nlohmann::json& obj, const char* key, int fallback, const std::string& place);
bool Bool(const nlohmann::json& obj, const char* key, bool fallback, const std::string& place);
std::string String(const nlohmann::json& obj, const char* key, const std::string& fallback, const std::string& place);
std::string RequireString(const nlohmann::json& obj, const char* key, const std::string& place);
Vec2 Point(const nlohmann::json& obj, const char* key, Vec2 fallback, const std::string& place);
AnimationCurve Curve(const nlohmann::json& j, const std::string& place);

}  // namespace animation_json
}  // namespace engine
