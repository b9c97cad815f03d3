/*
 * Gives the animation parsers checked access to JSON fields, with errors that name the place of
 * the problem. The optional readers return the fallback when a key is absent, but a key that is
 * present with the wrong type, null included, is an error. Failed checks go through Fail, which
 * throws AnimationAssetError, so code after a check can rely on it. ReadFile instead reports
 * through its return value and error text.
 */
#include "engine/animation/animation_json.h"

#include <cmath>
#include "engine/core/file_read.h"

namespace engine::animation_json {

// The error text leaves out the path, which LoadAnimationFile puts in front.
bool ReadFile(const std::string& path, std::string& text, std::string& error) {
    std::string why;
    switch (ReadRegularFile(path, kMaxAssetFileSize, text, why)) {
        case FileReadStatus::Ok: return true;
        case FileReadStatus::Missing: error = "cannot open the file"; return false;
        default: error = why; return false;
    }
}

// Never returns, so callers need no return or else after it.
void Fail(const std::string& place, const std::string& message) {
    throw AnimationAssetError(place.empty() ? message : place + ": " + message);
}

// Rejecting unknown keys exposes misspellings: "lenght" would otherwise be ignored and the
// fallback used silently.
void CheckFields(const nlohmann::json& obj, const std::string& place, std::initializer_list<const char*> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) Fail(place, "unknown field '" + it.key() + "'");
    }
}

// Returns the same reference it was given, not a copy, so the caller must keep the JSON value
// alive.
const nlohmann::json& RequireObject(const nlohmann::json& j, const std::string& place) {
    if (!j.is_object()) Fail(place, std::string("expected an object, got ") + j.type_name());
    return j;
}

namespace {
// Adds the key to the place: "clip 'Walk'" and "length" give "clip 'Walk', 'length'".
std::string Where(const std::string& place, const char* key) {
    return place.empty() ? std::string("'") + key + "'" : place + ", '" + key + "'";
}
}  // namespace

float Float(const nlohmann::json& obj, const char* key, float fallback, const std::string& place) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) Fail(Where(place, key), std::string("expected a number, got ") + it->type_name());
    float v = it->get<float>();
    // A JSON number may fit a double but not a float: 1e39 becomes infinity here and is refused.
    if (!std::isfinite(v)) Fail(Where(place, key), "the number is out of range");
    return v;
}

int Int(const nlohmann::json& obj, const char* key, int fallback, const std::string& place) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    // Goes by how the number is written, so 2 is accepted and 2.0 is refused.
    if (!it->is_number_integer()) Fail(Where(place, key), std::string("expected a whole number, got ") + it->dump());
    return it->get<int>();
}

bool Bool(const nlohmann::json& obj, const char* key, bool fallback, const std::string& place) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) Fail(Where(place, key), std::string("expected true or false, got ") + it->dump());
    return it->get<bool>();
}

std::string String(const nlohmann::json& obj, const char* key, const std::string& fallback, const std::string& place) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_string()) Fail(Where(place, key), std::string("expected a string, got ") + it->dump());
    return it->get<std::string>();
}

std::string RequireString(const nlohmann::json& obj, const char* key, const std::string& place) {
    if (!obj.contains(key)) Fail(place, std::string("missing field '") + key + "'");
    // The key is known to exist here, so the empty fallback is never used; String still checks the
    // type.
    return String(obj, key, "", place);
}

Vec2 Point(const nlohmann::json& obj, const char* key, Vec2 fallback, const std::string& place) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        Fail(Where(place, key), "expected [x, y], got " + it->dump());
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

AnimationCurve Curve(const nlohmann::json& j, const std::string& place) {
    AnimationCurve curve;
    std::string error;
    // A bare number is a constant: handy for a pose that only holds.
    if (j.is_number()) return AnimationCurve::Constant(j.get<float>());
    if (!AnimationCurve::FromJson(j, curve, error)) Fail(place, error);
    return curve;
}

}  // namespace engine::animation_json
