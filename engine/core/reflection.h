#pragma once
// Designer-set fields, registered once per component type:
//
//   NILO_COMPONENT(Conveyor) {
//       type.Field("speed", &Conveyor::speed)
//           .Field("target", &Conveyor::target);
//   }
//
// The registry serves scene files (a field is set by its name), copies of objects (registered
// fields are copied, references into the copied hierarchy remapped) and diagnostics.
#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/json_text.h"
#include "engine/core/layers.h"
#include "engine/core/lookup_type.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/vec.h"

namespace engine {

using Json = nlohmann::json;

// Resolves references while a scene or template is read.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    virtual SceneObject* ObjectById(const std::string& id) const = 0;
};

// Where copied objects and components went, for remapping references.
struct CopyMap {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

// What a field reader reports on failure: the message only; the caller adds file, object and field.
struct FieldError {
    std::string message;
};

// How one field type is read, copied and written. Specialised below for the types scenes use.
template <class F, class Enable = void>
struct FieldTraits;

std::string JsonTypeName(const Json& j);

// No designer value in a scene comes near these; beyond them floats lose every fraction and the
// physics asserts. Positions must stay inside the world's bounds, every other number inside
// kMaxSceneNumber.
inline constexpr double kWorldBound = 1e5;
inline constexpr double kMaxSceneNumber = 1e6;

// A number for a float field: finite once narrowed and no larger than `bound`.
bool ReadBoundedNumber(const Json& j, double bound, double& out, FieldError& err);
bool IntegerInRange(const Json& j, long long lo, long long hi, long long& out, FieldError& err);

template <>
struct FieldTraits<bool> {
    static bool Read(bool& out, const Json& j, const ReferenceResolver&, FieldError& err) {
        if (!j.is_boolean()) return err.message = "expected true or false, got " + JsonTypeName(j), false;
        out = j.get<bool>();
        return true;
    }
    static Json Write(const bool& v) { return v; }
    static void Copy(const bool& src, bool& dst, const CopyMap&) { dst = src; }
};

template <class I>
struct FieldTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static bool Read(I& out, const Json& j, const ReferenceResolver&, FieldError& err) {
        // The range a long long can hold is enough for every integer field we have.
        constexpr long long lo = static_cast<long long>(std::numeric_limits<I>::min());
        constexpr long long hi = sizeof(I) < sizeof(long long) || std::is_signed_v<I>
                                     ? static_cast<long long>(std::numeric_limits<I>::max())
                                     : std::numeric_limits<long long>::max();
        long long v = 0;
        if (!IntegerInRange(j, lo, hi, v, err)) return false;
        out = static_cast<I>(v);
        return true;
    }
    static Json Write(const I& v) { return v; }
    static void Copy(const I& src, I& dst, const CopyMap&) { dst = src; }
};

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static bool Read(F& out, const Json& j, const ReferenceResolver&, FieldError& err) {
        double v = 0;
        if (!ReadBoundedNumber(j, kMaxSceneNumber, v, err)) return false;
        out = static_cast<F>(v);
        return true;
    }
    static Json Write(const F& v) { return v; }
    static void Copy(const F& src, F& dst, const CopyMap&) { dst = src; }
};

// Enumerations are stored as their integer value.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(E& out, const Json& j, const ReferenceResolver&, FieldError& err) {
        using U = std::underlying_type_t<E>;
        long long v = 0;
        if (!IntegerInRange(j, static_cast<long long>(std::numeric_limits<U>::min()),
                            static_cast<long long>(std::min<unsigned long long>(
                                std::numeric_limits<U>::max(), std::numeric_limits<long long>::max())),
                            v, err))
            return false;
        out = static_cast<E>(v);
        return true;
    }
    static Json Write(const E& v) { return static_cast<long long>(v); }
    static void Copy(const E& src, E& dst, const CopyMap&) { dst = src; }
};

template <>
struct FieldTraits<std::string> {
    static bool Read(std::string& out, const Json& j, const ReferenceResolver&, FieldError& err) {
        if (!j.is_string()) return err.message = "expected a string, got " + JsonTypeName(j), false;
        out = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v) { return v; }
    static void Copy(const std::string& src, std::string& dst, const CopyMap&) { dst = src; }
};

// A list of minCount..maxCount numbers, each finite and no larger than `bound`.
bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, FieldError& err,
                double bound = kMaxSceneNumber);

template <>
struct FieldTraits<Vec2> {
    static bool Read(Vec2& out, const Json& j, const ReferenceResolver&, FieldError& err) {
        float v[2] = {0, 0};
        if (!ReadFloats(j, v, 2, 2, err)) return false;
        out = {v[0], v[1]};
        return true;
    }
    static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
    static void Copy(const Vec2& src, Vec2& dst, const CopyMap&) { dst = src; }
};

template <>
struct FieldTraits<Vec3> {
    static bool Read(Vec3& out, const Json& j, const ReferenceResolver&, FieldError& err) {
        float v[3] = {0, 0, 0};
        if (!ReadFloats(j, v, 2, 3, err)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
    static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void Copy(const Vec3& src, Vec3& dst, const CopyMap&) { dst = src; }
};

template <>
struct FieldTraits<Color> {
    static bool Read(Color& out, const Json& j, const ReferenceResolver&, FieldError& err);
    static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
    static void Copy(const Color& src, Color& dst, const CopyMap&) { dst = src; }
};

template <>
struct FieldTraits<Rect> {
    static bool Read(Rect& out, const Json& j, const ReferenceResolver&, FieldError& err) {
        float v[4] = {0, 0, 0, 0};
        if (!ReadFloats(j, v, 4, 4, err)) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    static Json Write(const Rect& v) { return Json::array({v.x, v.y, v.w, v.h}); }
    static void Copy(const Rect& src, Rect& dst, const CopyMap&) { dst = src; }
};

template <>
struct FieldTraits<LayerMaskField> {
    static bool Read(LayerMaskField& out, const Json& j, const ReferenceResolver&, FieldError& err);
    static Json Write(const LayerMaskField& v) { return v.value; }
    static void Copy(const LayerMaskField& src, LayerMaskField& dst, const CopyMap&) { dst = src; }
};

// A reference names an object by its id in the file: "player", or {"object": "player"}; a reference
// to a component is the component of the field's type on that object (or {"object": id, "component": T}).
struct RefText {
    static bool Parse(const Json& j, std::string& id, std::string& componentType, FieldError& err);
};
Component* FindComponentByTypeName(SceneObject& o, const std::string& typeName);

template <class T>
struct FieldTraits<Ref<T>> {
    static bool Read(Ref<T>& out, const Json& j, const ReferenceResolver& res, FieldError& err) {
        if (j.is_null()) {
            out.Reset();
            return true;
        }
        std::string id, componentType;
        if (!RefText::Parse(j, id, componentType, err)) return false;
        SceneObject* o = res.ObjectById(id);
        if (!o) return err.message = "dangling reference: no object with id " + QuotedText(id), false;
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = o;
        } else {
            T* c = nullptr;
            if (!componentType.empty())
                c = dynamic_cast<T*>(FindComponentByTypeName(*o, componentType));
            else
                c = o->GetComponent<T>();
            if (!c)
                return err.message = "dangling reference: object " + QuotedText(id) +
                                     " has no component of the field's type" +
                                     (componentType.empty() ? std::string() : " " + QuotedText(componentType)),
                       false;
            out = c;
        }
        return true;
    }
    static Json Write(const Ref<T>& v) { return v ? Json(v.Get()->Name()) : Json(); }
    static void Copy(const Ref<T>& src, Ref<T>& dst, const CopyMap& map) {
        T* p = src.Get();
        if constexpr (std::is_same_v<T, SceneObject>) {
            auto it = map.objects.find(p);
            dst = it != map.objects.end() ? it->second : p;
        } else {
            auto it = map.components.find(p);
            dst = it != map.components.end() ? dynamic_cast<T*>(it->second) : p;
        }
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static bool Read(std::vector<E>& out, const Json& j, const ReferenceResolver& res, FieldError& err) {
        if (!j.is_array()) return err.message = "expected a list, got " + JsonTypeName(j), false;
        std::vector<E> items(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldTraits<E>::Read(items[i], j[i], res, err)) {
                err.message = "item " + std::to_string(i) + ": " + err.message;
                return false;
            }
        }
        out = std::move(items);
        return true;
    }
    static Json Write(const std::vector<E>& v) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldTraits<E>::Write(e));
        return a;
    }
    static void Copy(const std::vector<E>& src, std::vector<E>& dst, const CopyMap& map) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldTraits<E>::Copy(src[i], dst[i], map);
    }
};

// A table by name, written in scene files as an object: {"name": value, ...}.
template <class E, class Less>
struct FieldTraits<std::map<std::string, E, Less>> {
    using Table = std::map<std::string, E, Less>;
    static bool Read(Table& out, const Json& j, const ReferenceResolver& res, FieldError& err) {
        if (!j.is_object()) return err.message = "expected an object of names, got " + JsonTypeName(j), false;
        Table items;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!FieldTraits<E>::Read(items[it.key()], it.value(), res, err)) {
                err.message = "entry " + QuotedText(it.key()) + ": " + err.message;
                return false;
            }
        }
        out = std::move(items);
        return true;
    }
    static Json Write(const Table& v) {
        Json o = Json::object();
        for (auto& [name, e] : v) o[name] = FieldTraits<E>::Write(e);
        return o;
    }
    static void Copy(const Table& src, Table& dst, const CopyMap& map) {
        dst.clear();
        for (auto& [name, e] : src) FieldTraits<E>::Copy(e, dst[name], map);
    }
};

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const Json&, const ReferenceResolver&, FieldError&)> read;
    std::function<Json(const Component&)> write;
    std::function<void(const Component& src, Component& dst, const CopyMap&)> copy;
};

// An operation without arguments that scene files may name, such as what a button calls.
struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<void(const Component& src, Component& dst, const CopyMap&)> copyExtra;
    std::string baseName;  // fields of the base type are inherited
    std::uint8_t contactCallbacks = kAllContactCallbacks;  // ContactCallback bits the type overrides
    std::uint8_t frameCallbacks = kAllFrameCallbacks;      // FrameCallback bits the type overrides
    // Per lookup type (engine/core/lookup_type.h): whether this type is one, once worked out.
    static constexpr std::uint8_t kLookupUnknown = 0, kLookupYes = 1, kLookupNo = 2;
    std::shared_ptr<std::array<std::atomic<std::uint8_t>, kLookupTypeSlots>> lookups;

    const FieldInfo* FindField(const std::string& field) const;
    // This type's fields and every base's, base first.
    std::vector<const FieldInfo*> AllFields() const;
    // An operation of this type or of a base.
    const MethodInfo* FindMethod(const std::string& method) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();
    TypeInfo& Add(TypeInfo info);
    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    template <class F>
    TypeBuilder& Field(const std::string& name, F T::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](Component& c, const Json& j, const ReferenceResolver& r, FieldError& e) {
            return FieldTraits<F>::Read(static_cast<T&>(c).*member, j, r, e);
        };
        f.write = [member](const Component& c) { return FieldTraits<F>::Write(static_cast<const T&>(c).*member); };
        f.copy = [member](const Component& src, Component& dst, const CopyMap& m) {
            FieldTraits<F>::Copy(static_cast<const T&>(src).*member, static_cast<T&>(dst).*member, m);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // An operation a scene file may bind to, e.g. a button's click: type.Method("ResumeGame", &GameUI::ResumeGame).
    TypeBuilder& Method(const std::string& name, void (T::*method)()) {
        info_.methods.push_back({name, [method](Component& c) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    // Fields of a registered base type are read and copied too.
    TypeBuilder& Base(const std::string& baseName) {
        info_.baseName = baseName;
        return *this;
    }
    // State that is not a designer field but must follow a copy.
    TypeBuilder& CopyAlso(std::function<void(const T& src, T& dst, const CopyMap&)> fn) {
        info_.copyExtra = [fn](const Component& s, Component& d, const CopyMap& m) {
            fn(static_cast<const T&>(s), static_cast<T&>(d), m);
        };
        return *this;
    }

private:
    TypeInfo& info_;
};

// The contact callbacks T (or a base between it and Component) overrides: a member pointer taken
// through T names Component only where nobody below it declared the callback.
template <class T>
constexpr std::uint8_t ContactCallbacksOf() {
    using Callback = void (Component::*)(Collider&);
    std::uint8_t bits = 0;
    if (!std::is_same_v<decltype(&T::OnTriggerEnter), Callback>) bits |= kTriggerEnter;
    if (!std::is_same_v<decltype(&T::OnTriggerStay), Callback>) bits |= kTriggerStay;
    if (!std::is_same_v<decltype(&T::OnTriggerExit), Callback>) bits |= kTriggerExit;
    if (!std::is_same_v<decltype(&T::OnCollisionEnter), Callback>) bits |= kCollisionEnter;
    if (!std::is_same_v<decltype(&T::OnCollisionStay), Callback>) bits |= kCollisionStay;
    if (!std::is_same_v<decltype(&T::OnCollisionExit), Callback>) bits |= kCollisionExit;
    return bits;
}

// The same for the frame loop's callbacks.
template <class T>
constexpr std::uint8_t FrameCallbacksOf() {
    using Callback = void (Component::*)();
    std::uint8_t bits = 0;
    if (!std::is_same_v<decltype(&T::OnPhysicsStep), Callback>) bits |= kPhysicsStepCallback;
    if (!std::is_same_v<decltype(&T::OnFrame), Callback>) bits |= kFrameCallback;
    if (!std::is_same_v<decltype(&T::OnLateFrame), Callback>) bits |= kLateFrameCallback;
    return bits;
}

template <class T>
TypeBuilder<T> RegisterComponentType(const std::string& name) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.contactCallbacks = ContactCallbacksOf<T>();
    info.frameCallbacks = FrameCallbacksOf<T>();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = [] { return std::make_unique<T>(); };
    return TypeBuilder<T>(TypeRegistry::Instance().Add(std::move(info)));
}

// Creates a component by registered name; null if the name is unknown or the type is abstract.
std::unique_ptr<Component> CreateComponent(const std::string& typeName);

}  // namespace engine

// Registers a component type and its fields from a static initialiser in the type's .cpp file:
//   NILO_COMPONENT(Foo) { type.Field("speed", &Foo::speed); }
#define NILO_COMPONENT_IMPL(T, NAME, FN, FLAG)                                          \
    static void FN(::engine::TypeBuilder<T>& type);                                     \
    static const bool FLAG = [] {                                                       \
        auto builder = ::engine::RegisterComponentType<T>(NAME);                        \
        FN(builder);                                                                    \
        return true;                                                                    \
    }();                                                                                \
    static void FN([[maybe_unused]] ::engine::TypeBuilder<T>& type)
#define NILO_COMPONENT_CAT2(a, b) a##b
#define NILO_COMPONENT_CAT(a, b) NILO_COMPONENT_CAT2(a, b)
#define NILO_COMPONENT(T)                                                                       \
    NILO_COMPONENT_IMPL(T, #T, NILO_COMPONENT_CAT(nilo_register_, __LINE__),                     \
                        NILO_COMPONENT_CAT(nilo_registered_, __LINE__))
#define NILO_COMPONENT_NAMED(T, NAME)                                                           \
    NILO_COMPONENT_IMPL(T, NAME, NILO_COMPONENT_CAT(nilo_register_, __LINE__),                   \
                        NILO_COMPONENT_CAT(nilo_registered_, __LINE__))
