/*
 * Turns JSON sprite definitions into finished sprites with mesh and bounds, and keeps them by
 * name. LoadDirectory passes its files one by one to LoadFile, which reads the text and hands it
 * to LoadText; there ReadSprite and ReadShape check the fields and build the meshes. The readers
 * give up by throwing through Place::Fail, and LoadText turns that into the error string. A file's
 * sprites enter the map only after the whole file has been read, so a failed file leaves the
 * library as it was.
 */
#include "engine/render/sprite_library.h"

#include "engine/core/json_text.h"
#include "engine/core/file_read.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/render/image.h"

namespace engine {

namespace {

using nlohmann::json;

// Thrown inside this file only, to leave a half-read file at its first problem; the public
// functions turn it into their error string.
struct DefinitionError {
    std::string message;
};

// The position a message points at. It is copied and narrowed on the way from file to sprite to
// shape, so a helper deep down can report all of it, as in "sprites/a.json: sprite 'tree', shape
// 3: missing field 'fill'".
struct Place {
    std::string file;
    std::string sprite;  // "sprite 'name'" or "sprite 3"
    int shape = 0;       // 1-based, 0: not inside a shape

    // Does not return, so callers go on after a failed check without an else and may rely on what
    // they tested.
    [[noreturn]] void Fail(const std::string& what) const {
        std::string where = file;
        if (!sprite.empty()) where += ": " + sprite;
        if (shape > 0) where += ", shape " + std::to_string(shape);
        throw DefinitionError{where + ": " + what};
    }
};

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// A stream prints six significant digits without trailing zeros: 0.04 stays "0.04", where
// std::to_string would give "0.040000".
std::string Number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Turns a misspelt optional field into an error instead of letting its default apply unnoticed.
// obj must already be known to be an object, since it.key() throws for other JSON values.
void CheckFields(const json& obj, const Place& at, std::initializer_list<const char*> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; });
        if (!known) at.Fail("unknown field " + Quoted(it.key()));
    }
}

// Null comes back only for an absent optional field, so callers passing required = true
// dereference the result at once. A field written as null counts as present and is left to the
// type check of the caller. The pointer reaches into obj and lasts no longer than it.
const json* Field(const json& obj, const char* key, const Place& at, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) at.Fail(std::string("missing field '") + key + "'");
        return nullptr;
    }
    return &*it;
}

float ReadFloat(const json& v, const std::string& name, const Place& at) {
    if (!v.is_number()) at.Fail(Quoted(name) + " must be a number");
    float f = v.get<float>();
    // JSON numbers may exceed a float's range: 1e39 is valid text but ends up infinite here, and
    // would spread through the mesh and bounds.
    if (!std::isfinite(f)) at.Fail(Quoted(name) + " must be a finite number");
    return f;
}

// The fallback is returned unchecked, and ranges are left to the caller, usually through AtLeast.
float NumberField(const json& obj, const char* key, const Place& at, bool required, float fallback) {
    const json* v = Field(obj, key, at, required);
    return v ? ReadFloat(*v, key, at) : fallback;
}

// inclusive decides whether min itself passes: an outlineWidth of 0 is accepted, a line width of 0
// is not.
void AtLeast(float value, float min, bool inclusive, const char* name, const Place& at) {
    if (inclusive ? value < min : value <= min)
        at.Fail(Quoted(name) + " is " + Number(value) + ", out of range (must be " + (inclusive ? ">= " : "> ") +
                Number(min) + ")");
}

Vec2 ReadVec2(const json& v, const std::string& name, const Place& at) {
    if (!v.is_array() || v.size() != 2) at.Fail(Quoted(name) + " must be a pair of numbers [x, y]");
    return {ReadFloat(v[0], name, at), ReadFloat(v[1], name, at)};
}

Vec2 Vec2Field(const json& obj, const char* key, const Place& at, bool required, Vec2 fallback) {
    const json* v = Field(obj, key, at, required);
    return v ? ReadVec2(*v, key, at) : fallback;
}

Color ReadColor(const json& v, const std::string& name, const Place& at) {
    Color c;
    if (!v.is_string() || !Color::FromHex(v.get<std::string>().c_str(), c))
        at.Fail(Quoted(name) + " must be a colour \"#rrggbb\" or \"#rrggbbaa\", not " + v.dump());
    return c;
}

// The field is required, so there is no null to test for.
Color ColorField(const json& obj, const char* key, const Place& at) {
    return ReadColor(*Field(obj, key, at, true), key, at);
}

// Outline checks and triangulation grow with the square of the points: a bound keeps start-up quick.
constexpr size_t kMaxShapePoints = 1024;
// Every shape becomes a mesh built at start: a few MB of circles would take gigabytes. The richest
// sprite of ours has about 120 shapes, the richest file about 400.
constexpr size_t kMaxSpriteShapes = 2048;
// Counted over all sprites of a file, because the limit per sprite does not bound their number.
// Eight full sprites just fit (8 * 2048 = 16384); one more shape fails the file.
constexpr size_t kMaxFileShapes = 16384;

// minimum is 3 for a polygon and 2 for a line. Both size limits are tested before the points are
// converted, so an oversized list costs no further work here.
std::vector<Vec2> PointsField(const json& obj, const Place& at, size_t minimum) {
    const json& v = *Field(obj, "points", at, true);
    if (!v.is_array()) at.Fail("'points' must be a list of [x, y] pairs");
    if (v.size() < minimum)
        at.Fail("'points' has " + std::to_string(v.size()) + " points, out of range (needs at least " +
                std::to_string(minimum) + ")");
    if (v.size() > kMaxShapePoints)
        at.Fail("'points' has " + std::to_string(v.size()) + " points, out of range (at most " +
                std::to_string(kMaxShapePoints) + ")");
    std::vector<Vec2> points;
    for (size_t i = 0; i < v.size(); ++i) points.push_back(ReadVec2(v[i], "points[" + std::to_string(i) + "]", at));
    return points;
}

struct KindInfo {
    const char* name;
    ShapeKind kind;
};
// ReadShape looks kinds up here and lists these names when it meets an unknown one. They are spelt
// as ShapeKindName returns them; a new kind needs an entry in both, and a case in ReadShape.
constexpr KindInfo kKinds[] = {
    {"rect", ShapeKind::Rect},       {"roundedRect", ShapeKind::RoundedRect}, {"circle", ShapeKind::Circle},
    {"ellipse", ShapeKind::Ellipse}, {"polygon", ShapeKind::Polygon},         {"line", ShapeKind::Line},
    {"gradient", ShapeKind::Gradient},
};

Vec2 PositiveSize(const json& obj, const Place& at) {
    Vec2 size = Vec2Field(obj, "size", at, true, {});
    AtLeast(size.x, 0, false, "size.x", at);
    AtLeast(size.y, 0, false, "size.y", at);
    return size;
}

// The kind is settled first because it decides which fields are allowed: "radius" is fine on a
// circle and an unknown field on a rect. Each case checks the names, then reads what is particular
// to the kind; offset, rotation and the fill and outline fields shared by several kinds follow
// after the switch.
SpriteShape ReadShape(const json& obj, const Place& at) {
    if (!obj.is_object()) at.Fail("a shape must be an object");
    const json& kindValue = *Field(obj, "kind", at, true);
    if (!kindValue.is_string()) at.Fail("'kind' must be a string");
    std::string kindName = kindValue.get<std::string>();
    const KindInfo* info = nullptr;
    for (const KindInfo& k : kKinds)
        if (kindName == k.name) info = &k;
    if (!info) {
        std::string known;
        for (const KindInfo& k : kKinds) known += std::string(known.empty() ? "" : ", ") + k.name;
        at.Fail("unknown shape kind " + Quoted(kindName) + " (known: " + known + ")");
    }

    SpriteShape s;
    s.kind = info->kind;
    switch (s.kind) {
        case ShapeKind::Rect:
            CheckFields(obj, at, {"kind", "offset", "rotation", "size", "fill", "outline", "outlineWidth"});
            s.size = PositiveSize(obj, at);
            break;
        case ShapeKind::RoundedRect: {
            CheckFields(obj, at, {"kind", "offset", "rotation", "size", "radius", "fill", "outline", "outlineWidth"});
            s.size = PositiveSize(obj, at);
            s.radius = NumberField(obj, "radius", at, true, 0);
            // Two corners share each side, so a radius may take at most half of the shorter one: a
            // size of [2, 1] allows up to 0.5.
            float most = 0.5f * std::min(s.size.x, s.size.y);
            if (s.radius < 0 || s.radius > most)
                at.Fail("'radius' is " + Number(s.radius) + ", out of range (0 to half the shorter side, " +
                        Number(most) + ")");
            break;
        }
        case ShapeKind::Circle:
            CheckFields(obj, at, {"kind", "offset", "rotation", "radius", "fill", "outline", "outlineWidth"});
            s.radius = NumberField(obj, "radius", at, true, 0);
            AtLeast(s.radius, 0, false, "radius", at);
            break;
        case ShapeKind::Ellipse:
            CheckFields(obj, at, {"kind", "offset", "rotation", "radii", "fill", "outline", "outlineWidth"});
            s.radii = Vec2Field(obj, "radii", at, true, {});
            AtLeast(s.radii.x, 0, false, "radii.x", at);
            AtLeast(s.radii.y, 0, false, "radii.y", at);
            break;
        case ShapeKind::Polygon:
            CheckFields(obj, at, {"kind", "offset", "rotation", "points", "fill", "outline", "outlineWidth"});
            s.points = PointsField(obj, at, 3);
            // Only the polygon has an area to fill from its outline; a line is stroked along its
            // points and may cross itself. PointsField has already bounded the cost of this test.
            if (!IsSimplePolygon(s.points)) at.Fail("polygon outline crosses itself");
            break;
        case ShapeKind::Line:
            CheckFields(obj, at, {"kind", "offset", "rotation", "points", "width", "closed", "color"});
            s.points = PointsField(obj, at, 2);
            s.width = NumberField(obj, "width", at, true, 0);
            AtLeast(s.width, 0, false, "width", at);
            if (const json* closed = Field(obj, "closed", at, false)) {
                if (!closed->is_boolean()) at.Fail("'closed' must be true or false");
                s.closed = closed->get<bool>();
            }
            // A line's colour is stored as fill, which is what AddShape strokes it with.
            s.fill = ColorField(obj, "color", at);
            break;
        case ShapeKind::Gradient:
            CheckFields(obj, at, {"kind", "offset", "rotation", "size", "top", "bottom"});
            s.size = PositiveSize(obj, at);
            s.top = ColorField(obj, "top", at);
            s.bottom = ColorField(obj, "bottom", at);
            break;
    }
    s.offset = Vec2Field(obj, "offset", at, false, {});
    s.rotation = NumberField(obj, "rotation", at, false, 0);

    // Lines and gradients keep hasOutline false; their field lists above have already refused
    // "fill" and "outline".
    bool filled = s.kind != ShapeKind::Line && s.kind != ShapeKind::Gradient;
    if (filled) {
        s.fill = ColorField(obj, "fill", at);
        // Filled shapes are outlined unless told otherwise, 0.04 units wide in a darker fill: a
        // red of 1.0 gives an outline red of 0.6. The word "none" switches the outline off, and so
        // in effect does a width of 0, which AddShape skips.
        s.hasOutline = true;
        s.outline = OutlineShade(s.fill);
        s.outlineWidth = NumberField(obj, "outlineWidth", at, false, 0.04f);
        AtLeast(s.outlineWidth, 0, true, "outlineWidth", at);
        if (const json* outline = Field(obj, "outline", at, false)) {
            if (outline->is_string() && outline->get<std::string>() == "none") s.hasOutline = false;
            else s.outline = ReadColor(*outline, "outline", at);
        }
    }
    return s;
}

// One number sets all four borders; in the object form a side left out is 0. The values are in the
// unit of the caller: pixels for image sprites, local units for vector ones.
SliceBorders ReadSlice(const json& v, const Place& at) {
    SliceBorders b;
    if (v.is_number()) {
        float all = ReadFloat(v, "slice", at);
        AtLeast(all, 0, true, "slice", at);
        b.left = b.right = b.top = b.bottom = all;
        return b;
    }
    if (!v.is_object()) at.Fail("'slice' must be a number or {\"left\", \"right\", \"top\", \"bottom\"}");
    CheckFields(v, at, {"left", "right", "top", "bottom"});
    b.left = NumberField(v, "left", at, false, 0);
    b.right = NumberField(v, "right", at, false, 0);
    b.top = NumberField(v, "top", at, false, 0);
    b.bottom = NumberField(v, "bottom", at, false, 0);
    AtLeast(b.left, 0, true, "slice.left", at);
    AtLeast(b.right, 0, true, "slice.right", at);
    AtLeast(b.top, 0, true, "slice.top", at);
    AtLeast(b.bottom, 0, true, "slice.bottom", at);
    return b;
}

// Needs the final bounds, so the mesh must have been built. Borders may meet but not overlap: on a
// sprite 2 wide, 1 + 1 passes and 1.2 + 1 fails. The 1e-4 forgives float rounding in the sums and
// bounds.
void CheckSliceFits(const Sprite& sprite, const Place& at) {
    const SliceBorders& s = sprite.slice;
    if (s.left + s.right > sprite.bounds.w + 1e-4f)
        at.Fail("'slice' left + right (" + Number(s.left + s.right) + ") out of range (wider than the sprite, " +
                Number(sprite.bounds.w) + ")");
    if (s.top + s.bottom > sprite.bounds.h + 1e-4f)
        at.Fail("'slice' top + bottom (" + Number(s.top + s.bottom) + ") out of range (taller than the sprite, " +
                Number(sprite.bounds.h) + ")");
}

// Both branches follow one order: build the mesh with no borders set, check the borders against
// the resulting bounds, then cut. The place is taken by value because it is changed below.
Sprite ReadSprite(const json& obj, Place at, const std::filesystem::path& baseDir) {
    if (!obj.is_object()) at.Fail("a sprite must be an object");
    const json& nameValue = *Field(obj, "name", at, true);
    if (!nameValue.is_string() || nameValue.get<std::string>().empty()) at.Fail("'name' must be a non-empty string");
    Sprite sprite;
    sprite.name = nameValue.get<std::string>();
    sprite.sourceFile = at.file;
    // From here on messages give the name instead of the sprite's number in the list.
    at.sprite = "sprite " + Quoted(sprite.name);

    // Only looked up here; its unit depends on the kind of sprite, so each branch reads it itself.
    const json* slice = Field(obj, "slice", at, false);
    // The presence of "image" picks the branch, and "shapes" beside it is then an unknown field.
    if (const json* imageValue = Field(obj, "image", at, false)) {
        CheckFields(obj, at, {"name", "image", "pixelsPerUnit", "pivot", "slice"});
        if (!imageValue->is_string()) at.Fail("'image' must be a file name");
        sprite.pixelsPerUnit = NumberField(obj, "pixelsPerUnit", at, false, 100);
        AtLeast(sprite.pixelsPerUnit, 0, false, "pixelsPerUnit", at);
        // A fraction of the image, by default its centre. For vector sprites the pivot is in shape
        // units and defaults to the origin.
        Vec2 pivot = Vec2Field(obj, "pivot", at, false, {0.5f, 0.5f});
        auto image = std::make_shared<Image>();
        std::string imageError;
        std::filesystem::path imagePath = baseDir / imageValue->get<std::string>();
        if (!LoadImageFile(imagePath.string(), *image, imageError))
            at.Fail("cannot load image " + Quoted(imageValue->get<std::string>()) + ": " + imageError);
        sprite.image = image;
        if (slice) {
            // Image borders are written in pixels, like the image itself.
            SliceBorders px = ReadSlice(*slice, at);
            // At 100 pixels per unit a border of 16 pixels becomes 0.16 units.
            float k = 1.0f / sprite.pixelsPerUnit;
            sprite.slice = {px.left * k, px.right * k, px.top * k, px.bottom * k};
        }
        // Bounds first (for the slice check), then the cut.
        SliceBorders keep = sprite.slice;
        // BuildSpriteMesh ends by cutting at the borders; with none set that step does nothing, so
        // borders that do not fit are reported before they touch the mesh.
        sprite.slice = {};
        BuildSpriteMesh(sprite, pivot);
        sprite.slice = keep;
        CheckSliceFits(sprite, at);
        CutSpriteMeshAtSlices(sprite);
        return sprite;
    }

    CheckFields(obj, at, {"name", "pivot", "slice", "shapes"});
    Vec2 pivot = Vec2Field(obj, "pivot", at, false, {});
    const json& shapes = *Field(obj, "shapes", at, true);
    if (!shapes.is_array()) at.Fail("'shapes' must be a list");
    if (shapes.empty()) at.Fail("'shapes' is empty: a sprite needs at least one shape");
    if (shapes.size() > kMaxSpriteShapes)
        at.Fail("'shapes' has " + std::to_string(shapes.size()) + " shapes, more than the " +
                std::to_string(kMaxSpriteShapes) + " a sprite may have");
    for (size_t i = 0; i < shapes.size(); ++i) {
        Place shapeAt = at;
        shapeAt.shape = static_cast<int>(i) + 1;
        sprite.shapes.push_back(ReadShape(shapes[i], shapeAt));
    }
    // The borders are still at their default of 0, so this builds without cutting; they are read
    // once the bounds exist.
    BuildSpriteMesh(sprite, pivot);
    if (slice) {
        sprite.slice = ReadSlice(*slice, at);
        CheckSliceFits(sprite, at);
        CutSpriteMeshAtSlices(sprite);
    }
    return sprite;
}

}  // namespace

SpriteLibrary::SpriteLibrary(std::filesystem::path assetRoot) : root_(std::move(assetRoot)) {}

// The display name serves for more than messages: it becomes each sprite's sourceFile, by which
// LoadText tells a reload from a clash. The same file should therefore lead to the same name each
// time.
bool SpriteLibrary::LoadFile(const std::filesystem::path& file, std::string& error) {
    // With an empty root a relative path is used as given, so it counts from the working
    // directory.
    std::filesystem::path full = file.is_absolute() || root_.empty() ? file : root_ / file;
    std::string display = full.generic_string();
    if (!root_.empty()) {
        std::error_code ec;
        auto rel = std::filesystem::relative(full, root_, ec);
        // Files under the root are shown relative to it. One outside, whose relative path starts
        // with "..", or one that cannot be related to the root keeps its full path.
        if (!ec && !rel.empty() && *rel.begin() != "..") display = rel.generic_string();
    }
    std::string text, why;
    if (ReadRegularFile(full, kMaxAssetFileSize, text, why) != FileReadStatus::Ok) {
        error = display + ": " + why;
        return false;
    }
    // The parent folder becomes baseDir, so image names count from the definition file and not
    // from the asset root.
    return LoadText(text, display, full.parent_path(), error);
}

// Loading text again under the same displayName replaces the sprites it names; those it no longer
// names stay in the library.
bool SpriteLibrary::LoadText(const std::string& text, const std::string& displayName,
                             const std::filesystem::path& baseDir, std::string& error) {
    json doc;
    if (!ParseJsonText(text, displayName, doc, error)) return false;
    std::vector<Sprite> loaded;
    try {
        Place at{displayName, "", 0};
        if (!doc.is_object()) at.Fail("expected an object with a \"sprites\" list");
        CheckFields(doc, at, {"sprites"});
        const json& list = *Field(doc, "sprites", at, true);
        if (!list.is_array()) at.Fail("'sprites' must be a list");
        std::set<std::string> seen;
        size_t shapesInFile = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Place spriteAt = at;
            spriteAt.sprite = "sprite " + std::to_string(i + 1);
            Sprite s = ReadSprite(list[i], spriteAt, baseDir);
            // Image sprites have no shapes and add nothing to the count.
            shapesInFile += s.shapes.size();
            if (shapesInFile > kMaxFileShapes)
                at.Fail("more than " + std::to_string(kMaxFileShapes) + " shapes in one file");
            Place named{displayName, "sprite " + Quoted(s.name), 0};
            // Duplicates within the file need their own set, because this file's sprites are not
            // in sprites_ yet.
            if (!seen.insert(s.name).second) named.Fail("defined twice in this file");
            auto existing = sprites_.find(s.name);
            // A sprite from the same source is being reloaded and may be replaced; one from
            // another source is a clash that fails the whole file.
            if (existing != sprites_.end() && existing->second->sourceFile != displayName)
                named.Fail("already defined in " + existing->second->sourceFile);
            loaded.push_back(std::move(s));
        }
    } catch (const DefinitionError& e) {
        error = e.message;
        return false;
    } catch (const json::exception& e) {
        // Exceptions from the JSON library itself know nothing of Place, so only the file can be
        // named.
        error = displayName + ": " + e.what();
        return false;
    }
    // Nothing can be refused any more, so the sprites go in together.
    for (Sprite& s : loaded) Add(std::move(s));
    return true;
}

bool SpriteLibrary::LoadDirectory(const std::filesystem::path& dir, std::string& error,
                                  std::vector<std::string>* failures) {
    std::filesystem::path full = dir.is_absolute() || root_.empty() ? dir : root_ / dir;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // Looks at this folder alone, not at folders within it. If it cannot be opened, the iterator
    // equals the end and the loop does not run, which leaves ec to be tested below.
    for (const auto& entry : std::filesystem::directory_iterator(full, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) {
        error = full.generic_string() + ": cannot read the folder (" + ec.message() + ")";
        return false;
    }
    // Directory order is unspecified. Sorting settles which of two clashing files wins: the
    // earlier path loads, the later one fails as a whole.
    std::sort(files.begin(), files.end());
    // Every good file loads, whatever the others hold; the first failure is the one reported.
    bool ok = true;
    for (const auto& f : files) {
        std::string fileError;
        if (LoadFile(f, fileError)) continue;
        if (ok) error = fileError;
        if (failures) failures->push_back(fileError);
        ok = false;
    }
    return ok;
}

// The plain pointer is good only while the library holds this sprite: a reload that replaces it
// may destroy it. Use Get to keep a sprite longer.
const Sprite* SpriteLibrary::Find(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second.get();
}

// Shares ownership, so the sprite outlives its replacement in the library, though the holder goes
// on seeing the old version.
std::shared_ptr<const Sprite> SpriteLibrary::Get(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : sprites_) names.push_back(name);
    return names;
}

void SpriteLibrary::Add(Sprite sprite) {
    // Copied first, because the sprite and its name are moved away in the next statement.
    std::string name = sprite.name;
    // A replaced sprite is not changed in place: the name gets a new object, and the old one lives
    // on while a pointer from Get still holds it.
    sprites_[name] = std::make_shared<const Sprite>(std::move(sprite));
}

}  // namespace engine
