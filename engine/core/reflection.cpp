/*
 * Reads typed values out of JSON and keeps the registry of component types. The readers share one
 * convention: they return false and put the reason in err.message, and callers may add context in
 * front of it. Types name their base by text, so field and method lookups walk from a type to its
 * bases through the registry, and the walk ends at a type with no base or with an unregistered
 * one.
 */
#include "engine/core/reflection.h"

#include <cmath>
#include <cstdio>

#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace engine {

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a string";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "an unknown value";
    }
}

std::string ShortNumber(double v) {
    char buf[32];
    // %g keeps six significant digits, so 1234567 shows as 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

bool ReadBoundedNumber(const Json& j, double bound, double& out, FieldError& err) {
    if (!j.is_number()) return err.message = "expected a number, got " + JsonTypeName(j), false;
    const double v = j.get<double>();
    // Written as a negated <= so that NaN, for which every comparison is false, is refused too.
    if (!(std::fabs(v) <= bound))
        return err.message = ShortNumber(v) + " is out of range (-" + ShortNumber(bound) + " to " + ShortNumber(bound) + ")",
               false;
    out = v;
    return true;
}

bool IntegerInRange(const Json& j, long long lo, long long hi, long long& out, FieldError& err) {
    if (JsonIntegerIn(j, lo, hi, out)) return true;
    // JsonIntegerIn fails for a wrong type and for a bad range alike; this tells them apart. With
    // 0 to 255, 2.5 gives "expected an integer, got a number" and 300 gives "300 is out of range
    // (0 to 255)".
    if (!j.is_number_integer()) return err.message = "expected an integer, got " + JsonTypeName(j), false;
    err.message = JsonExcerpt(j) + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
    return false;
}

// out needs room for maxCount floats. A shorter list leaves the remaining entries as the caller
// set them, and a bad item leaves the earlier ones already written.
bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, FieldError& err, double bound) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        err.message = "expected a list of " + std::to_string(minCount) +
                      (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers, got " +
                      (j.is_array() ? "a list of " + std::to_string(j.size()) : JsonTypeName(j));
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        double v = 0;
        if (!ReadBoundedNumber(j[i], bound, v, err)) {
            // Puts the index before the inner message, as in "item 2: expected a number, got a
            // string".
            err.message = "item " + std::to_string(i) + ": " + err.message;
            return false;
        }
        out[i] = static_cast<float>(v);
    }
    return true;
}

bool FieldTraits<Color>::Read(Color& out, const Json& j, const ReferenceResolver&, FieldError& err) {
    if (j.is_string()) {
        if (!Color::FromHex(j.get<std::string>().c_str(), out))
            return err.message = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + JsonExcerpt(j),
                   false;
        return true;
    }
    // Alpha starts at 1, so a list of three channels is opaque: [0.5, 0, 0] becomes 0.5, 0, 0, 1.
    float v[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, v, 3, 4, err)) return false;
    for (float c : v)
        if (c < 0 || c > 1) return err.message = "colour channels must lie in 0..1", false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool FieldTraits<LayerMaskField>::Read(LayerMaskField& out, const Json& j, const ReferenceResolver&, FieldError& err) {
    if (j.is_number_integer()) {
        long long v = 0;
        // The upper limit is 32 set bits, one for each layer, so the cast below loses nothing.
        if (!IntegerInRange(j, 0, 0xFFFFFFFFll, v, err)) return false;
        out.value = static_cast<unsigned>(v);
        return true;
    }
    if (!j.is_array()) return err.message = "expected a layer mask (an integer or a list of layer names)", false;
    unsigned mask = 0;
    for (auto& item : j) {
        if (!item.is_string()) return err.message = "expected layer names, got " + JsonTypeName(item), false;
        // Names become bits at this moment; renaming a layer later does not change a mask already
        // read.
        int layer = Layers::FromName(item.get<std::string>());
        if (layer < 0) return err.message = "unknown layer " + JsonExcerpt(item), false;
        mask |= Layers::Mask(layer);
    }
    // An empty list gives 0, a mask that contains no layer.
    out.value = mask;
    return true;
}

// componentType is written only when the JSON names one, so callers should pass it in empty to see
// whether it did.
bool RefText::Parse(const Json& j, std::string& id, std::string& componentType, FieldError& err) {
    if (j.is_string()) {
        id = j.get<std::string>();
        return true;
    }
    if (j.is_object() && j.contains("object") && j["object"].is_string()) {
        id = j["object"].get<std::string>();
        if (j.contains("component")) {
            if (!j["component"].is_string()) return err.message = "\"component\" must be a type name", false;
            componentType = j["component"].get<std::string>();
        }
        return true;
    }
    err.message = "expected a reference (an object id, or {\"object\": id, \"component\": type}), got " + JsonTypeName(j);
    return false;
}

Component* FindComponentByTypeName(SceneObject& o, const std::string& typeName) {
    for (auto& c : o.Components())
        if (c->TypeName() == typeName && !c->IsDestroyPending()) return c.get();
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(const std::string& field) const {
    for (const TypeInfo* t = this; t;) {
        for (auto& f : t->fields)
            if (f.name == field) return &f;
        t = t->baseName.empty() ? nullptr : TypeRegistry::Instance().Find(t->baseName);
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& method) const {
    for (const TypeInfo* t = this; t;) {
        for (auto& m : t->methods)
            if (m.name == method) return &m;
        t = t->baseName.empty() ? nullptr : TypeRegistry::Instance().Find(t->baseName);
    }
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    // The limit of 16 types also ends the walk if base names form a circle.
    for (const TypeInfo* t = this; t && chain.size() < 16;)
        chain.push_back(t), t = t->baseName.empty() ? nullptr : TypeRegistry::Instance().Find(t->baseName);
    std::vector<const FieldInfo*> out;
    // The chain was gathered from derived to base, so walking it backwards puts base fields first.
    // For C based on B based on A the order is A, B, C. Unlike in FindField, a repeated name
    // appears once for each type that has it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

TypeRegistry& TypeRegistry::Instance() {
    // Built on first use, so types can be registered during static initialization in any order.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    auto& slot = byName_[info.name];
    if (slot) {
        Log::Error("component type '" + info.name + "' registered twice; the first registration stays");
        // The caller gets the first registration back, so whatever it adds through the reference
        // lands there.
        return *slot;
    }
    slot = std::make_unique<TypeInfo>(std::move(info));
    // One atomic byte for each lookup type number below kLookupTypeSlots.
    slot->lookups = std::make_shared<std::array<std::atomic<std::uint8_t>, kLookupTypeSlots>>();
    // The raw pointer stays valid because the TypeInfo lives on the heap, owned by byName_, and
    // does not move when the map grows.
    byType_[slot->type] = slot.get();
    return *slot;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [name, _] : byName_) out.push_back(name);
    return out;
}

std::unique_ptr<Component> CreateComponent(const std::string& typeName) {
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    // Null means either an unknown name or a type registered without a create function. The caller
    // owns the result, which is not yet attached to an object.
    if (!info || !info->create) return nullptr;
    auto c = info->create();
    return c;
}

}  // namespace engine
