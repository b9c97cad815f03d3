/*
 * Loads, saves and runs calls that name an operation by text. Read resolves the object and
 * component and checks that the operation exists, so a wrong name fails at loading. Invoke looks
 * the operation up by name again at each call, through a weak reference that may have become null.
 */
#include "engine/core/persistent_call.h"

namespace engine {

namespace {

std::string OperationsOf(const TypeInfo& type) {
    std::string names;
    // Lists the type's own operations first, then those of each registered base.
    for (const TypeInfo* t = &type; t;) {
        for (auto& m : t->methods) names += (names.empty() ? "" : ", ") + m.name;
        t = t->baseName.empty() ? nullptr : TypeRegistry::Instance().Find(t->baseName);
    }
    return names.empty() ? "none" : names;
}

}  // namespace

bool PersistentCall::Invoke() const {
    Component* c = target.Get();
    // Get returns null once the target is destroyed, which makes the call a no-op that reports
    // false.
    if (!c || !c->Type()) return false;
    const MethodInfo* m = c->Type()->FindMethod(method);
    if (!m) return false;
    m->call(*c);
    return true;
}

bool FieldTraits<PersistentCall>::Read(PersistentCall& out, const Json& j, const ReferenceResolver& res,
                                       FieldError& err) {
    if (!j.is_object() || !j.contains("method") || !j["method"].is_string())
        return err.message = "expected a call {\"object\": id, \"component\": type, \"method\": name}, got " +
                             JsonTypeName(j),
               false;
    std::string id, componentType;
    if (!RefText::Parse(j, id, componentType, err)) return false;
    SceneObject* o = res.ObjectById(id);
    if (!o) return err.message = "dangling reference: no object with id '" + id + "'", false;
    const std::string method = j["method"].get<std::string>();
    Component* target = nullptr;
    if (!componentType.empty()) {
        // With a named component only that one is considered, and the error lists the operations
        // it does have.
        target = FindComponentByTypeName(*o, componentType);
        if (!target) return err.message = "object '" + id + "' has no component '" + componentType + "'", false;
        if (!target->Type()->FindMethod(method))
            return err.message = componentType + " has no operation '" + method + "' (it has: " +
                                 OperationsOf(*target->Type()) + ")",
                   false;
    } else {
        // Takes the first match in component order, so two components with the same operation need
        // "component" to tell them apart.
        for (auto& c : o->Components())
            if (c->Type() && c->Type()->FindMethod(method)) {
                target = c.get();
                break;
            }
        if (!target) return err.message = "no component of object '" + id + "' has an operation '" + method + "'", false;
    }
    // Assigned only after every check has passed, so a failed read leaves out unchanged.
    out.target = target;
    out.method = method;
    return true;
}

Json FieldTraits<PersistentCall>::Write(const PersistentCall& v) {
    Json j = Json::object();
    if (Component* c = v.target.Get()) {
        j["object"] = c->Object().Name();
        j["component"] = c->TypeName();
    }
    j["method"] = v.method;
    return j;
}

}  // namespace engine
