/*
 * Copies an object tree in two passes. The first creates every object and component and records
 * original-to-copy pairs in a CopyMap; the second copies the fields. The order matters: a field
 * may refer to something that comes later in the tree, and it can be remapped only once its copy
 * is in the map.
 */
#include "engine/core/object_copy.h"

#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace engine {

namespace {
struct Pending {
    const Component* source;
    Component* copy;
};

SceneObject* CopyNode(const SceneObject& src, Scene& scene, Transform* parent, CopyMap& map,
                      std::vector<Pending>& comps) {
    SceneObject& o = scene.NewObject(src.Name());
    o.SetTag(src.Tag());
    o.SetLayer(src.Layer());
    o.SetActive(src.ActiveSelf());
    const Transform& st = src.GetTransform();
    Transform& t = o.GetTransform();
    // The root gets no parent here, even if the original has one. Parenting comes before the local
    // values, so those are written last.
    if (parent) t.SetParent(parent, false);
    t.SetLocalPosition(st.LocalPosition());
    t.SetLocalRotation(st.LocalRotation());
    t.SetLocalScale(st.LocalScale());
    map.objects[&src] = &o;
    for (auto& c : src.Components()) {
        if (c->IsDestroyPending()) continue;
        // Falls back to the dynamic C++ type for a component that carries no type info of its own.
        const TypeInfo* info = c->Type() ? c->Type() : TypeRegistry::Instance().Find(std::type_index(typeid(*c)));
        if (!info || !info->create) {
            Log::Error("copy of '" + src.Name() + "': component type " + std::string(typeid(*c).name()) +
                       " is not registered and was left out");
            continue;
        }
        std::unique_ptr<Component> copy = info->create();
        copy->SetEnabled(c->Enabled());
        // The object takes ownership; the raw pointer is kept for the map and the second pass.
        Component* raw = o.AddComponent(std::move(copy));
        map.components[c.get()] = raw;
        comps.push_back({c.get(), raw});
    }
    for (Transform* child : st.Children()) {
        if (child->Object().IsDestroyPending()) continue;
        CopyNode(child->Object(), scene, &t, map, comps);
    }
    return &o;
}
}  // namespace

SceneObject* CopyHierarchy(const SceneObject& original, Scene& scene, bool markClone) {
    CopyMap map;
    std::vector<Pending> comps;
    SceneObject* root = CopyNode(original, scene, nullptr, map, comps);
    if (markClone) root->SetName(original.Name() + "(Clone)");
    for (auto& p : comps) {
        const TypeInfo* info = p.copy->Type();
        for (const FieldInfo* f : info->AllFields()) f->copy(*p.source, *p.copy, map);
        // Extra copy steps of the type and of its bases.
        for (const TypeInfo* t = info; t; t = t->baseName.empty() ? nullptr : TypeRegistry::Instance().Find(t->baseName))
            if (t->copyExtra) t->copyExtra(*p.source, *p.copy, map);
    }
    return root;
}

}  // namespace engine
