/*
 * Turns the JSON of a scene, with the templates it uses, into live objects in two phases. Builder
 * first flattens the nested entries into a list of ObjectDesc, settling ids, overrides and limits
 * without touching a scene. ObjectBuild then walks that list in stages, making the objects, their
 * parent links, their components and the field values. SceneFileBuild spreads this work over
 * repeated Step calls with a time budget, while BuildScene does it in one call. When either of
 * them fails, an error text is left and the half-made scene is dropped.
 */
#include "engine/core/scene_file.h"

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/json_text.h"
#include "engine/core/layers.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/core/scene_budget.h"

namespace engine {

namespace {

using Json = nlohmann::json;


// A component as written, not yet checked against its type: an unknown type or field name is found
// later, by ObjectBuild. `fields` and `scopes` must hold the same keys, since ReadFields looks up
// a scope for each field it reads.
struct ComponentDesc {
    std::string type;
    Json fields = Json::object();
    std::map<std::string, std::string> scopes;  // per field: where its references resolve
};

// One object of the flat list. Ids carry the path of instances around them: "door" inside instance
// "gate" is "gate/door". An empty `parent` marks a root, and that is how ExpandTemplate finds the
// root of a template.
struct ObjectDesc {
    std::string id;
    std::vector<std::string> aliases;  // a template root is also known by its id inside the template
    std::string parent;
    // The parent as written and the file it was written in: a template root takes its parent from
    // the instance, in the file that uses the template.
    std::string parentWritten;
    std::string parentFile;
    std::string scope;  // id prefix of the template instance the object came from ("" in the scene)
    // Where the object's own entry stands, named at the front of its error messages. It can differ
    // from `parentFile` for a template root.
    std::string file;
    Json props = Json::object();  // name, tag, layer, active, position, rotation, scale
    std::vector<ComponentDesc> components;
};

// The scene's own list is depth 0, so template instances met at depths 0 to 7 expand and one met
// at depth 8 is refused. A template that uses itself ends here too, instead of recursing on.
constexpr int kMaxTemplateDepth = 8;
// Templates that use templates multiply: a few small files could otherwise ask for millions.
constexpr size_t kMaxSceneObjects = SceneBudget::kObjects;
// A scale beyond this turns any collider into something larger than the world.
constexpr double kMaxScale = 1e4;
// An entry with a key outside this set is refused, so a misspelt key is reported and not silently
// ignored.
const std::set<std::string> kObjectKeys = {"id", "name", "tag", "layer", "active", "position", "rotation",
                                            "scale", "parent", "components", "template", "overrides"};
// The keys copied unchecked into ObjectDesc::props; ApplyProps checks and applies their values
// later. A key added here must also be in kObjectKeys, or Expand refuses the entry before copying
// it.
const std::set<std::string> kPropKeys = {"name", "tag", "layer", "active", "position", "rotation", "scale"};

// Flattens entries and templates by mutual recursion: Expand hands an instance to ExpandTemplate,
// which calls Expand on the template's own list. The counts and the pending swaps are members
// because they span the whole recursion, so one Builder serves one scene. A false return means
// `error` is set and the expansion must stop.
class Builder {
public:
    // `file` is the name used when a total over the whole scene is exceeded; other errors name the
    // file passed along with the entry at fault.
    Builder(AssetStore& assets, std::string file) : assets_(assets), file_(std::move(file)) {}

    // Appends the objects of one list to `out` in file order. `scope` is put in front of ids and
    // parents, and is "" at the top or ends in "/" inside an instance. On failure `out` may hold
    // the objects read so far and must not be built.
    bool Expand(const Json& list, const std::string& scope, const std::string& file, int depth,
                std::vector<ObjectDesc>& out) {
        if (!list.is_array()) return Fail(file, "\"objects\" must be a list");
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& e = list[i];
            if (!e.is_object()) return Fail(file, "object " + std::to_string(i) + " must be a JSON object");
            if (!e.contains("id") || !e["id"].is_string() || e["id"].get<std::string>().empty())
                return Fail(file, "object " + std::to_string(i) + " has no \"id\" (a non-empty string)");
            const std::string localId = e["id"].get<std::string>();
            const std::string where = "object " + QuotedText(localId);
            // Checked ahead of the copies of props, components and overrides below, so an
            // oversized text is refused while it exists just once.
            if (!CheckSizes(e, file, where)) return false;
            for (auto& [k, v] : e.items())
                if (!kObjectKeys.count(k)) return Fail(file, where + ": unknown key " + QuotedText(k));
            std::string parent, parentWritten;
            if (e.contains("parent")) {
                if (!e["parent"].is_string()) return Fail(file, where + ", field 'parent': expected an object id");
                parentWritten = e["parent"].get<std::string>();
                parent = scope + parentWritten;
            }
            // Tested during the expansion and not after it, so templates that multiply stop at the
            // 20001st object instead of filling memory first.
            if (++objectCount_ > kMaxSceneObjects)
                return Fail(file_, "more than " + std::to_string(kMaxSceneObjects) +
                                       " objects once its templates are expanded (templates using templates?)");
            if (e.contains("template")) {
                if (!e["template"].is_string()) return Fail(file, where + ", field 'template': expected a template name");
                std::string name = e["template"].get<std::string>();
                // An instance further out may have put another template in this one's place.
                if (auto swap = templateSwaps_.find(scope + localId); swap != templateSwaps_.end()) {
                    name = swap->second;
                    // Removing the swap records that it was used. ExpandTemplate treats one still
                    // present after the expansion as aimed at something that is no template
                    // instance.
                    templateSwaps_.erase(swap);
                }
                if (!ExpandTemplate(e, name, scope, file, localId, {parent, parentWritten}, depth, out)) return false;
                continue;
            }
            ObjectDesc d;
            d.id = scope + localId;
            d.parent = parent;
            d.parentWritten = parentWritten;
            d.parentFile = file;
            d.scope = scope;
            d.file = file;
            for (auto& key : kPropKeys)
                if (e.contains(key)) d.props[key] = e[key];
            // The default is the short id: "gate/door" is named "door", not by its full path.
            if (!d.props.contains("name")) d.props["name"] = localId;
            if (e.contains("components") && !ReadComponents(e["components"], scope, file, where, d.components))
                return false;
            out.push_back(std::move(d));
        }
        return true;
    }

    struct ParentText {
        std::string full;     // with the scope prefix
        std::string written;  // as in the file
    };

    // Expands one instance into the objects of its template, then applies what the instance
    // changes, in this order: its own props and components on the root, then its `overrides`. The
    // later step wins, so a position given for the root in `overrides` beats the one written on
    // the instance itself.
    bool ExpandTemplate(const Json& e, const std::string& name, const std::string& scope, const std::string& file,
                        const std::string& localId, const ParentText& parent, int depth, std::vector<ObjectDesc>& out) {
        const std::string where = "object " + QuotedText(localId);
        if (depth >= kMaxTemplateDepth) return Fail(file, where + ": templates nested deeper than 8 (a cycle?)");
        Json doc;
        std::string err;
        if (!assets_.TemplateJson(name, doc, err)) return Fail(file, where + ": " + err);
        // The instance itself was counted as one object; its root stands for it.
        --objectCount_;
        const std::string tfile = AssetStore::TemplatePath(name);
        if (!doc.is_object() || !doc.contains("objects")) return Fail(tfile, "a template needs an \"objects\" list");
        // Everything inside the instance gets this prefix, which keeps two instances of one
        // template apart: "gate1/door" and "gate2/door".
        const std::string inner = scope + localId + "/";
        // Overrides that put another template in the place of one of this template's instances
        // (a level choosing its world's look inside the shared rig) must be known before expanding.
        std::vector<std::string> swapsAsked;
        if (e.contains("overrides") && e["overrides"].is_object())
            for (auto& [target, value] : e["overrides"].items()) {
                if (!value.is_object() || !value.contains("template")) continue;
                if (!value["template"].is_string())
                    return Fail(file, where + ", overrides " + QuotedText(target) + ", field 'template': expected a template name");
                templateSwaps_[inner + target] = value["template"].get<std::string>();
                swapsAsked.push_back(inner + target);
            }
        // A list of its own, so that the search for the root and the overrides below can reach
        // this template's objects and nothing else in the scene.
        std::vector<ObjectDesc> objs;
        if (!Expand(doc["objects"], inner, tfile, depth + 1, objs)) return false;
        for (const std::string& target : swapsAsked)
            if (templateSwaps_.erase(target))
                return Fail(file, where + ", overrides " + QuotedText(target.substr(inner.size())) +
                                      ": 'template' replaces a template instance, and template " + QuotedText(name) +
                                      " has none by that id");
        // This and `t` further down point into `objs`, so nothing may be added to or removed from
        // `objs` until the last override is applied.
        ObjectDesc* root = nullptr;
        for (auto& o : objs)
            if (o.parent.empty()) {
                root = &o;
                break;
            }
        if (!root) return Fail(tfile, "the template has no root object (one without a parent)");
        // The root takes the instance's id, so references to the instance reach it.
        const std::string oldRootId = root->id;
        // Children must follow the root to its new id. With instance "gate" and template objects
        // "base" and "door" (parent "base"), the expansion gives "gate/base" and "gate/door"; the
        // root becomes "gate", and the parent of "gate/door" changes from "gate/base" to "gate".
        for (auto& o : objs)
            if (o.parent == oldRootId) o.parent = scope + localId;
        root->id = scope + localId;
        // References written inside the template still say "base", which resolves as "gate/base";
        // the alias keeps that name working. When a template's root is itself an instance, the
        // aliases add up: "a/b/c" and then "a/b" for the object finally called "a".
        root->aliases.push_back(oldRootId);
        root->parent = parent.full;
        root->parentWritten = parent.written;
        root->parentFile = file;
        // A prop of the instance replaces the template's value whole; a position is not merged
        // number by number.
        for (auto& key : kPropKeys)
            if (e.contains(key)) root->props[key] = e[key];
        if (e.contains("components")) {
            std::vector<ComponentDesc> extra;
            if (!ReadComponents(e["components"], scope, file, where, extra)) return false;
            MergeComponents(root->components, extra);
        }
        // `overrides` maps an id inside the template to changes for that object. Ids may reach
        // into nested instances, as in "arm/hand", because the nested objects are already in
        // `objs` with their full prefix.
        if (e.contains("overrides")) {
            const Json& ov = e["overrides"];
            if (!ov.is_object()) return Fail(file, where + ", field 'overrides': expected an object of template ids");
            for (auto& [target, value] : ov.items()) {
                ObjectDesc* t = nullptr;
                // The root no longer has its old id, so the second test lets an override still use
                // it: with `inner` "gate/" and old id "gate/base", the target "base" matches the
                // root.
                for (auto& o : objs)
                    if (o.id == inner + target || (o.id == root->id && target == oldRootId.substr(inner.size()))) t = &o;
                if (!t) return Fail(file, where + ", overrides: template " + QuotedText(name) + " has no object " + QuotedText(target));
                if (!value.is_object()) return Fail(file, where + ", overrides " + QuotedText(target) + ": expected an object");
                for (auto& [k, v] : value.items()) {
                    if (k == "components") {
                        std::vector<ComponentDesc> extra;
                        // Read with the scope of the instance and not with `inner`: a reference in
                        // an override means an object as seen from the file that wrote the
                        // override.
                        if (!ReadComponents(v, scope, file, where + ", overrides " + QuotedText(target), extra)) return false;
                        MergeComponents(t->components, extra);
                    } else if (k == "template") {
                        // Already put in place while expanding.
                    } else if (kPropKeys.count(k)) {
                        t->props[k] = v;
                    } else {
                        // This also refuses "id", "parent" and "overrides", so an override cannot
                        // move an object in the tree or rename it.
                        return Fail(file, where + ", overrides " + QuotedText(target) + ": unknown key " + QuotedText(k));
                    }
                }
            }
        }
        for (auto& o : objs) out.push_back(std::move(o));
        return true;
    }

    // Appends the components of one list to `out`, for an object's own list and for the lists in
    // overrides alike. Each field is kept as raw JSON together with the scope in which its
    // references resolve.
    bool ReadComponents(const Json& list, const std::string& scope, const std::string& file, const std::string& where,
                        std::vector<ComponentDesc>& out) {
        if (!list.is_array()) return Fail(file, where + ": \"components\" must be a list");
        if (list.size() > SceneBudget::kObjectComponents)
            return Fail(file, where + ": " + std::to_string(list.size()) + " components, more than the " +
                                  std::to_string(SceneBudget::kObjectComponents) + " an object may have");
        // Counts entries read, before merging. A template object with 2 components and an override
        // for one of them adds 3, though 2 are built.
        componentCount_ += list.size();
        if (componentCount_ > SceneBudget::kComponents)
            return Fail(file_, "more than " + std::to_string(SceneBudget::kComponents) +
                                   " components once its templates are expanded");
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& c = list[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                return Fail(file, where + ", component " + std::to_string(i) + ": needs a \"type\" name");
            ComponentDesc d;
            d.type = c["type"].get<std::string>();
            for (auto& [k, v] : c.items())
                if (k != "type") {
                    d.fields[k] = v;
                    d.scopes[k] = scope;
                }
            out.push_back(std::move(d));
        }
        return true;
    }

    // Matches by type name. For an existing Sprite with `color` and `size`, an extra Sprite with
    // `color` replaces that one field and keeps `size`; a type not yet present is appended as a
    // new component. If the object has several components of one type, the first takes the change.
    static void MergeComponents(std::vector<ComponentDesc>& into, std::vector<ComponentDesc>& extra) {
        for (auto& x : extra) {
            bool merged = false;
            for (auto& c : into)
                if (c.type == x.type) {
                    // Overridden fields resolve their references where the override was written.
                    for (auto& [k, v] : x.fields.items()) {
                        c.fields[k] = v;
                        c.scopes[k] = x.scopes[k];
                    }
                    merged = true;
                    break;
                }
            if (!merged) into.push_back(std::move(x));
        }
    }

    // Returns false so that a caller can record the error and leave in one statement.
    bool Fail(const std::string& file, const std::string& message) {
        error = file + ": " + message;
        return false;
    }

    // Every string and list in one object's entry (its components, its overrides) within the budget,
    // before any of it is copied.
    bool CheckSizes(const Json& entry, const std::string& file, const std::string& where) {
        std::string problem;
        // A lambda has no name inside its own body, so it gets itself as the first argument in
        // order to recurse. The walk stops at the first problem, whose text is left in `problem`
        // for the message below.
        auto check = [&](auto& self, const Json& v) -> bool {
            if (v.is_string()) {
                const std::size_t n = v.get_ref<const std::string&>().size();
                if (n > SceneBudget::kStringBytes)
                    problem = "a text of " + std::to_string(n) + " bytes, more than the " +
                              std::to_string(SceneBudget::kStringBytes) + " a scene may hold";
                return problem.empty();
            }
            if (v.is_array() && v.size() > SceneBudget::kListLength) {
                problem = "a list of " + std::to_string(v.size()) + " entries, more than the " +
                          std::to_string(SceneBudget::kListLength) + " a scene may hold";
                return false;
            }
            if (v.is_object())
                for (auto& [k, x] : v.items()) {
                    if (k.size() > SceneBudget::kStringBytes) {
                        problem = "a key of " + std::to_string(k.size()) + " bytes, more than the " +
                                  std::to_string(SceneBudget::kStringBytes) + " a scene may hold";
                        return false;
                    }
                    if (!self(self, x)) return false;
                }
            if (v.is_array())
                for (const Json& x : v)
                    if (!self(self, x)) return false;
            return true;
        };
        // Done before the walk so that 65 components are refused with the component limit; the
        // walk alone would let a list through up to 1024 entries. Lists inside overrides meet the
        // same limit in ReadComponents.
        if (auto c = entry.find("components"); c != entry.end() && c->is_array() &&
                                               c->size() > SceneBudget::kObjectComponents)
            return Fail(file, where + ": " + std::to_string(c->size()) + " components, more than the " +
                                  std::to_string(SceneBudget::kObjectComponents) + " an object may have");
        if (check(check, entry)) return true;
        return Fail(file, where + ": " + problem);
    }

    // What the expanded scene would build, counted after overrides have been merged.
    bool CheckColliders(const std::vector<ObjectDesc>& descs) {
        std::size_t colliders = 0;
        // Remembers the answer per type name, so a scene with hundreds of components of one type
        // walks its base types once.
        std::map<std::string, bool> isCollider;
        for (const ObjectDesc& d : descs)
            for (const ComponentDesc& c : d.components) {
                auto [it, fresh] = isCollider.try_emplace(c.type, false);
                // Follows base names up from the component's type, so a type derived from Collider
                // through several steps counts too. An unregistered type is not counted here;
                // ObjectBuild refuses it when it comes to create the component.
                if (fresh)
                    for (const TypeInfo* t = TypeRegistry::Instance().Find(c.type); t;
                         t = t->baseName.empty() ? nullptr : TypeRegistry::Instance().Find(t->baseName))
                        if (t->name == "Collider") it->second = true;
                if (it->second && ++colliders > SceneBudget::kColliders)
                    return Fail(file_, "more than " + std::to_string(SceneBudget::kColliders) +
                                           " colliders once its templates are expanded");
            }
        return true;
    }

    AssetStore& assets_;
    std::string file_;
    std::string error;
    // Objects that will really be made: an instance adds 1, takes it back in ExpandTemplate, and
    // its template's objects then count themselves. An instance of a 3-object template ends up as
    // 3.
    size_t objectCount_ = 0;
    size_t componentCount_ = 0;
    // Instance id (with its scope) -> the template that an override put in its place.
    std::map<std::string, std::string> templateSwaps_;
};

// Finds the object that a reference field names. ReadFields sets `scope` before each field,
// because fields of one component can come from different files through overrides.
class ScopedResolver : public ReferenceResolver {
public:
    ScopedResolver(const std::unordered_map<std::string, SceneObject*>& ids) : ids_(ids) {}
    std::string scope;
    SceneObject* ObjectById(const std::string& id) const override {
        // Innermost template scope first, then outward to the scene.
        std::string s = scope;
        // With scope "a/b/" and id "door" it tries "a/b/door", "a/door" and "door", then gives up
        // with null. Dropping the final slash first makes rfind find the one before it.
        while (true) {
            if (auto it = ids_.find(s + id); it != ids_.end()) return it->second;
            if (s.empty()) return nullptr;
            s.pop_back();
            auto slash = s.rfind('/');
            s = slash == std::string::npos ? "" : s.substr(0, slash + 1);
        }
    }

private:
    const std::unordered_map<std::string, SceneObject*>& ids_;
};

// Names an object for an error message, adding its display name when that says more than the id.
// The type check on the name matters because this is also called before ApplyProps has refused a
// name that is no string.
std::string Describe(const ObjectDesc& d) {
    std::string name = d.props.contains("name") && d.props["name"].is_string() ? d.props["name"].get<std::string>() : "";
    return "object " + QuotedText(d.id) + (name.empty() || name == d.id ? "" : " (" + ShortText(name) + ")");
}

// Checks and applies the raw props of one object. Keys that are absent leave what the new object
// already has. The transform values are local ones, which is why this can run before the parents
// are linked.
bool ApplyProps(SceneObject& o, const ObjectDesc& d, std::string& error) {
    const std::string where = d.file + ": " + Describe(d);
    auto fail = [&](const std::string& field, const std::string& msg) {
        error = where + ", field " + QuotedText(field) + ": " + msg;
        return false;
    };
    const Json& p = d.props;
    if (p.contains("name")) {
        if (!p["name"].is_string()) return fail("name", "expected a string, got " + JsonTypeName(p["name"]));
        o.SetName(p["name"].get<std::string>());
    }
    if (p.contains("tag")) {
        if (!p["tag"].is_string()) return fail("tag", "expected a string, got " + JsonTypeName(p["tag"]));
        o.SetTag(p["tag"].get<std::string>());
    }
    if (p.contains("layer")) {
        const Json& l = p["layer"];
        // Stays -1 for a value of the wrong kind, such as 2.5 or true, and for a number out of
        // range, so these cases share the one refusal below.
        long long layer = -1;
        if (l.is_number_integer()) {
            if (!JsonIntegerIn(l, 0, Layers::kCount - 1, layer)) layer = -1;
        } else if (l.is_string()) {
            layer = Layers::FromName(l.get<std::string>());
        }
        if (layer < 0 || layer >= Layers::kCount)
            return fail("layer", "expected a layer number 0..31 or a layer name, got " + JsonExcerpt(l));
        o.SetLayer(static_cast<int>(layer));
    }
    if (p.contains("active")) {
        if (!p["active"].is_boolean()) return fail("active", "expected true or false, got " + JsonTypeName(p["active"]));
        o.SetActive(p["active"].get<bool>());
    }
    FieldError fe;
    float v[3] = {0, 0, 0};
    if (p.contains("position")) {
        if (!ReadFloats(p["position"], v, 2, 3, fe, kWorldBound)) return fail("position", fe.message);
        o.GetTransform().SetLocalPosition({v[0], v[1], v[2]});
    }
    if (p.contains("rotation")) {
        if (!p["rotation"].is_number()) return fail("rotation", "expected a number of degrees, got " + JsonTypeName(p["rotation"]));
        double degrees = 0;
        if (!ReadBoundedNumber(p["rotation"], kMaxSceneNumber, degrees, fe)) return fail("rotation", fe.message);
        o.GetTransform().SetLocalRotation(static_cast<float>(degrees));
    }
    if (p.contains("scale")) {
        // Starts at 1 and not at 0 like the position, since 1 is the neutral scale for an entry
        // that is not filled in.
        float s[3] = {1, 1, 1};
        if (!ReadFloats(p["scale"], s, 2, 3, fe, kMaxScale)) return fail("scale", fe.message);
        o.GetTransform().SetLocalScale({s[0], s[1], s[2]});
    }
    return true;
}

// Makes the objects of a scene from their descriptions, a share at a time: the objects with their
// places, then their parents, then their components, then the components' fields. Progress runs from
// 0 to 0.5 over the components and on to 1 over the fields.
class ObjectBuild {
public:
    ObjectBuild(const std::vector<ObjectDesc>& descs, Scene& scene, std::function<void(float)> progress)
        : descs_(descs), scene_(scene), progress_(std::move(progress)), resolver_(ids_) {}

    // Works until finished or until `timeUp()` says the time is up (asked after each piece of work).
    // True once finished; ok() then tells whether the objects are all there.
    template <class TimeUp>
    bool Step(TimeUp&& timeUp) {
        // At least one piece of work is done per call, even if the time is already up, so repeated
        // calls always reach the end. A failed piece also ends in Finished; `ok_` tells the two
        // outcomes apart.
        while (stage_ != Stage::Finished) {
            if (!StepOnce()) {
                stage_ = Stage::Finished;
                ok_ = false;
            }
            if (timeUp()) break;
        }
        return stage_ == Stage::Finished;
    }
    bool ok() const { return ok_; }
    std::string error;
    const std::vector<SceneObject*>& Objects() const { return objects_; }

private:
    // The order is needed: fields come last because a reference may name an object that stands
    // later in the file, and the objects and their components must exist by then.
    enum class Stage { Objects, Parents, Components, Fields, Finished };
    // A created component waiting for its fields. The pointers lead into the list of descriptions,
    // so that list must stay unchanged until the build has finished.
    struct Pending {
        Component* component;
        const ComponentDesc* desc;
        const ObjectDesc* object;
    };

    // One object, one component list or one component's fields; false on an error.
    bool StepOnce() {
        switch (stage_) {
            case Stage::Objects: {
                if (next_ == descs_.size()) return Advance(Stage::Parents);
                const ObjectDesc& d = descs_[next_++];
                // Duplicates show up here and not in Builder, because ids change while templates
                // expand. An id equal to an alias registered earlier is refused as well.
                if (ids_.count(d.id)) {
                    error = d.file + ": object id " + QuotedText(d.id) + " is used twice";
                    return false;
                }
                SceneObject& o = scene_.NewObject(d.id);
                ids_[d.id] = &o;
                // emplace keeps an entry that is already there, so an alias never takes an id away
                // from another object.
                for (auto& alias : d.aliases) ids_.emplace(alias, &o);
                // One push per description keeps `objects_[i]` the object of `descs_[i]`, which
                // the Parents and Components stages rely on.
                objects_.push_back(&o);
                return ApplyProps(o, d, error);
            }
            case Stage::Parents:
                // The links are all made in one piece of work, so the time is not checked between
                // them.
                return SetParents() && Advance(Stage::Components);
            case Stage::Components: {
                if (next_ == descs_.size()) return Advance(Stage::Fields);
                const size_t i = next_++;
                for (auto& cd : descs_[i].components) {
                    const TypeInfo* info = TypeRegistry::Instance().Find(cd.type);
                    if (!info) {
                        error = descs_[i].file + ": " + Describe(descs_[i]) + ": unknown component type " + QuotedText(cd.type);
                        return false;
                    }
                    if (!info->create) {
                        error = descs_[i].file + ": " + Describe(descs_[i]) + ": component type " + QuotedText(cd.type) + " cannot be created";
                        return false;
                    }
                    Component* c = objects_[i]->AddComponent(info->create());
                    pending_.push_back({c, &cd, &descs_[i]});
                }
                // With 4 objects the reports are 0.125, 0.25, 0.375 and 0.5. A list of one object
                // reports nothing from this stage.
                if (progress_ && descs_.size() > 1)
                    progress_(0.5f * static_cast<float>(i + 1) / static_cast<float>(descs_.size()));
                return true;
            }
            case Stage::Fields: {
                if (next_ == pending_.size()) return Advance(Stage::Finished);
                const size_t k = next_++;
                if (!ReadFields(pending_[k])) return false;
                if (progress_ && pending_.size() > 1)
                    progress_(0.5f + 0.5f * static_cast<float>(k + 1) / static_cast<float>(pending_.size()));
                return true;
            }
            case Stage::Finished:
                return true;
        }
        return true;
    }

    // Resets `next_` because the stages share it as their position: it counts descriptions in
    // Objects and Components, and `pending_` in Fields. Returns true so that it can end a
    // successful step.
    bool Advance(Stage stage) {
        stage_ = stage;
        next_ = 0;
        return true;
    }

    // Runs after the Objects stage, when the ids and aliases are known, so a child may be listed
    // before its parent. The dangling case quotes the id as written, without the scope prefix the
    // reader never typed.
    bool SetParents() {
        for (size_t i = 0; i < descs_.size(); ++i) {
            const ObjectDesc& d = descs_[i];
            if (d.parent.empty()) continue;
            auto it = ids_.find(d.parent);
            if (it == ids_.end()) {
                error = d.parentFile + ": " + Describe(d) + ", field 'parent': dangling reference: no object with id " +
                        QuotedText(d.parentWritten);
                return false;
            }
            // Asked before linking: if the parent already hangs below this object, the link would
            // close a loop. With a under b and b under a, the first link is made and the second is
            // refused.
            if (it->second->GetTransform().IsChildOf(objects_[i]->GetTransform())) {
                error = d.file + ": " + Describe(d) + ", field 'parent': the parents form a cycle";
                return false;
            }
            objects_[i]->GetTransform().SetParent(&it->second->GetTransform(), false);
        }
        // Parents before children, as the engine expects of a scene's object list.
        // (NewObject kept file order; a child listed before its parent is fine for callbacks, which walk roots.)
        return true;
    }

    // Sets the fields of one component. nlohmann::json keeps object keys sorted, so they are
    // applied in alphabetical order and not in the order of the file.
    bool ReadFields(const Pending& p) {
        const TypeInfo* info = p.component->Type();
        for (auto& [field, value] : p.desc->fields.items()) {
            // at() would throw on a missing key; ReadComponents and MergeComponents write `fields`
            // and `scopes` together, so the key is there.
            resolver_.scope = p.desc->scopes.at(field);
            const std::string where = p.object->file + ": " + Describe(*p.object) + ", component " + info->name +
                                      ", field " + QuotedText(field);
            // Handled before the lookup because it is set through the component itself and not
            // through a FieldInfo. A field registered under this name would therefore not be
            // reached from a scene file.
            if (field == "enabled") {
                if (!value.is_boolean()) {
                    error = where + ": expected true or false, got " + JsonTypeName(value);
                    return false;
                }
                p.component->SetEnabled(value.get<bool>());
                continue;
            }
            const FieldInfo* f = info->FindField(field);
            if (!f) {
                error = where + ": unknown field";
                return false;
            }
            FieldError fe;
            if (!f->read(*p.component, value, resolver_, fe)) {
                error = where + ": " + fe.message;
                return false;
            }
        }
        return true;
    }

    const std::vector<ObjectDesc>& descs_;
    Scene& scene_;
    std::function<void(float)> progress_;
    std::unordered_map<std::string, SceneObject*> ids_;
    // Refers to `ids_`, which must stay declared above it; ids added during the Objects stage are
    // visible through it without a copy.
    ScopedResolver resolver_;
    std::vector<SceneObject*> objects_;
    std::vector<Pending> pending_;
    Stage stage_ = Stage::Objects;
    size_t next_ = 0;
    bool ok_ = true;
};

// Runs an ObjectBuild to its end in one call, as its time check never says stop. `built`, if
// given, receives the objects in the order of `descs`, and is left alone on failure.
bool BuildObjects(const std::vector<ObjectDesc>& descs, Scene& scene, std::string& error,
                  const std::function<void(float)>& progress, std::vector<SceneObject*>* built) {
    ObjectBuild build(descs, scene, progress);
    build.Step([] { return false; });
    if (!build.ok()) {
        error = build.error;
        return false;
    }
    if (built) *built = build.Objects();
    return true;
}

}  // namespace

namespace {

// A refusal is one line, whatever names the file holds (a key with a line break in it, ...).
void KeepToOneLine(std::string& error) {
    // The cast keeps UTF-8 text intact: where char is signed, bytes from 0x80 up are negative and
    // would count as below 0x20.
    for (char& c : error)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
}

// The scene's own keys checked and its templates expanded into `descs`; its objects are made next.
std::unique_ptr<Scene> StartScene(AssetStore& assets, const std::string& displayPath, const Json& doc,
                                  std::string& error, std::vector<ObjectDesc>& descs) {
    if (!doc.is_object()) {
        error = displayPath + ": a scene file must be a JSON object with an \"objects\" list";
        return nullptr;
    }
    for (auto& [k, v] : doc.items())
        if (k != "name" && k != "objects" && k != "physicsStep" && k != "comment") {
            error = displayPath + ": unknown key \"" + k + "\"";
            return nullptr;
        }
    std::string name = displayPath;
    if (doc.contains("name")) {
        if (!doc["name"].is_string()) {
            error = displayPath + ", field 'name': expected a string";
            return nullptr;
        }
        name = doc["name"].get<std::string>();
    }
    auto scene = std::make_unique<Scene>(name);
    scene->SetPath(displayPath);
    if (doc.contains("physicsStep")) {
        // Shorter steps than a millisecond would keep the catch-up clamp busy without time passing.
        const Json& step = doc["physicsStep"];
        // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
        if (!step.is_number() || !(step.get<double>() >= 0.001 && step.get<double>() <= 1)) {
            error = displayPath + ", field 'physicsStep': expected a number of seconds from 0.001 to 1";
            return nullptr;
        }
        scene->SetPhysicsStep(doc["physicsStep"].get<double>());
    }
    Builder b(assets, displayPath);
    // A scene without "objects" is valid and comes out empty. The colliders are counted after
    // Expand because overrides can still add components until then.
    if (!b.Expand(doc.contains("objects") ? doc["objects"] : Json::array(), "", displayPath, 0, descs) ||
        !b.CheckColliders(descs)) {
        error = b.error;
        return nullptr;
    }
    return scene;
}

// assets/scenes/NAME.json read into `doc` (at `path`); the scene is known by the name it was asked
// for unless the file names itself.
bool ReadSceneDocument(AssetStore& assets, const std::string& sceneName, std::string& path, Json& doc,
                       std::string& error) {
    // The slash has its own test: a scene is a single name, not a path into subfolders.
    if (!AssetStore::IsSafeName(sceneName) || sceneName.find('/') != std::string::npos) {
        error = "scene " + QuotedText(sceneName) + ": not a scene name";
        return false;
    }
    path = AssetStore::ScenePath(sceneName);
    if (!assets.Exists(path)) {
        error = "unknown scene " + QuotedText(sceneName) + " (no " + ShortText(path) + " in " + assets.Root() + ")";
        return false;
    }
    if (!assets.ReadJson(path, doc, error)) return false;
    // StartScene would otherwise fall back to the path as the name. A document that is not an
    // object is passed on as it is, for StartScene to refuse.
    if (doc.is_object() && !doc.contains("name")) doc["name"] = sceneName;
    return true;
}

}  // namespace

// Returns null on failure with `error` set to one line; on success `error` is left as it was.
// Objects made before the failure go with the scene.
std::unique_ptr<Scene> BuildScene(AssetStore& assets, const std::string& displayPath, const Json& doc,
                                  std::string& error, const std::function<void(float)>& progress) {
    std::vector<ObjectDesc> descs;
    auto scene = StartScene(assets, displayPath, doc, error, descs);
    if (scene && !BuildObjects(descs, *scene, error, progress, nullptr)) scene.reset();
    if (!scene) KeepToOneLine(error);
    return scene;
}

std::unique_ptr<Scene> BuildSceneFromText(AssetStore& assets, const std::string& displayPath, const std::string& text,
                                          std::string& error) {
    Json doc;
    if (!AssetStore::ParseJson(displayPath, text, doc, error)) return nullptr;
    return BuildScene(assets, displayPath, doc, error);
}

// Uses the stepwise build with an unlimited budget, so the single Step call runs to the end and
// both ways of loading share one code path. The scene is null if it failed.
std::unique_ptr<Scene> LoadSceneFile(AssetStore& assets, const std::string& sceneName, std::string& error,
                                     const std::function<void(float)>& progress) {
    SceneFileBuild build(assets, sceneName, progress);
    build.Step(std::chrono::steady_clock::duration::max());
    error = build.Error();
    return build.TakeScene();
}

// What has to survive between Step calls. `objects` refers to `*scene` and `descs`, so it is
// declared after them and destroyed first; it is optional because it cannot be made until both are
// ready.
struct SceneFileBuild::Work {
    Work(AssetStore& a, std::string name, std::function<void(float)> p)
        : assets(a), sceneName(std::move(name)), progress(std::move(p)) {}
    AssetStore& assets;
    std::string sceneName;
    std::function<void(float)> progress;
    std::string error;
    std::unique_ptr<Scene> scene;
    std::vector<ObjectDesc> descs;
    std::optional<ObjectBuild> objects;
    bool started = false;
    bool finished = false;
};

SceneFileBuild::SceneFileBuild(AssetStore& assets, std::string sceneName, std::function<void(float)> progress)
    : work_(std::make_unique<Work>(assets, std::move(sceneName), std::move(progress))) {}

// Defined here, where Work is complete, because unique_ptr needs the full type to delete it.
SceneFileBuild::~SceneFileBuild() = default;

// Returns true once there is nothing left to do, after a failure as well as a success; calling it
// again then changes nothing. The budget is a target and not a hard limit, since a piece of work
// that has begun is finished first.
bool SceneFileBuild::Step(std::chrono::steady_clock::duration budget) {
    Work& w = *work_;
    if (w.finished) return true;
    const auto now = std::chrono::steady_clock::now();
    // Adding duration::max() to the current time would overflow, so a budget that large becomes
    // the latest time point there is. LoadSceneFile depends on this.
    const auto deadline = budget >= std::chrono::steady_clock::time_point::max() - now
                              ? std::chrono::steady_clock::time_point::max()
                              : now + budget;
    const auto fail = [&w] {
        KeepToOneLine(w.error);
        w.scene.reset();
        w.finished = true;
        return true;
    };
    if (!w.started) {
        // The first share: the file read, its own keys checked, its templates expanded.
        w.started = true;
        std::string path;
        Json doc;
        if (!ReadSceneDocument(w.assets, w.sceneName, path, doc, w.error)) {
            w.finished = true;
            return true;
        }
        if (w.progress) w.progress(0.1f);
        w.scene = StartScene(w.assets, path, doc, w.error, w.descs);
        if (!w.scene) return fail();
        std::function<void(float)> objectProgress;
        // Fits the build's 0 to 1 between 0.1 and 0.9: its halfway point 0.5 is reported as 0.5
        // and its end as 0.9. The captured `w` sits on the heap behind `work_`, so the reference
        // holds between steps. Without a callback the function stays empty and ObjectBuild skips
        // its reports.
        if (w.progress) objectProgress = [&w](float p) { w.progress(0.1f + 0.8f * p); };
        w.objects.emplace(w.descs, *w.scene, std::move(objectProgress));
        if (std::chrono::steady_clock::now() >= deadline) return false;
    }
    if (!w.objects->Step([deadline] { return std::chrono::steady_clock::now() >= deadline; })) return false;
    if (!w.objects->ok()) {
        w.error = w.objects->error;
        return fail();
    }
    w.finished = true;
    return true;
}

// To be called after Step has returned true; earlier, the scene may be missing or unfinished.
// Ownership passes to the caller, so a second call gives null, as does a failed build.
std::unique_ptr<Scene> SceneFileBuild::TakeScene() { return std::move(work_->scene); }

// The reference leads into Work and ends with this object, so a caller that needs the text longer
// must copy it.
const std::string& SceneFileBuild::Error() const { return work_->error; }

// Builds a template's objects into a scene that already exists, by wrapping its name in a
// one-entry list and sending that through the same expansion and limits as a scene file.
SceneObject* BuildTemplatePrototype(AssetStore& assets, const std::string& name, Scene& into, std::string& error) {
    // The id is the template's own name, so the root is called by it and the other objects get it
    // as a prefix: for "crate", "crate/lid". The wrapper takes up depth 0, as an instance in a
    // scene would.
    Json instance = Json::object({{"id", name}, {"template", name}});
    Builder b(assets, "template " + name);
    std::vector<ObjectDesc> descs;
    if (!b.Expand(Json::array({instance}), "", AssetStore::TemplatePath(name), 0, descs) || !b.CheckColliders(descs)) {
        error = b.error;
        return nullptr;
    }
    std::vector<SceneObject*> built;
    if (!BuildObjects(descs, into, error, {}, &built)) return nullptr;
    return built.empty() ? nullptr : built.front();
}

}  // namespace engine
