#pragma once
// Sprite definition files (assets/sprites/*.json) and the library of sprites they define.
//
// A file holds {"sprites": [ ... ]}. A vector sprite:
//   {"name": "plate", "pivot": [0, 0], "slice": 0.3,            (or {"left":..,"right":..,"top":..,"bottom":..})
//    "shapes": [ {"kind": "roundedRect", "size": [3, 1], "radius": 0.3, "fill": "#3fbf5f"}, ... ]}
// Shape kinds and their fields (all lengths in world units):
//   rect, gradient: "size" [w, h] centred on "offset"; gradient has "top" and "bottom" colours
//   roundedRect: "size", "radius" (0..half the shorter side)
//   circle: "radius"; ellipse: "radii" [rx, ry]
//   polygon: "points" [[x, y], ...] (3 or more, simple: convex or concave, not self-crossing)
//   line: "points" (2 or more), "width", "closed" (default false), "color"
// Every shape may have "offset" [x, y] and "rotation" (degrees). Filled shapes have "fill" and are
// outlined by default 0.04 units wide in a darker shade of the fill; "outline" sets its colour or
// "none", "outlineWidth" its width. Colours are "#rrggbb" or "#rrggbbaa".
// An image sprite: {"name": "photo", "image": "photo.png", "pixelsPerUnit": 100, "pivot": [0.5, 0.5],
//   "slice": pixels}; the image path is relative to the definition file, the pivot in 0..1 of the image.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

class SpriteLibrary {
public:
    // Messages name files relative to assetRoot ("sprites/foo.json") when they lie under it.
    explicit SpriteLibrary(std::filesystem::path assetRoot = {});

    // Loads one definition file (absolute, or relative to the asset root). On the first problem
    // returns false with one message naming file and place; the library is then left unchanged.
    bool LoadFile(const std::filesystem::path& file, std::string& error);
    // The same from text already in memory; displayName and baseDir stand for the file.
    bool LoadText(const std::string& text, const std::string& displayName,
                  const std::filesystem::path& baseDir, std::string& error);
    // Every *.json of a folder, in name order; stops at the first file that fails.
    // Every *.json file of the folder; one damaged file keeps none of its sprites but stops no other
    // file. False when any failed: `error` holds the first message, `failures` (if given) each.
    bool LoadDirectory(const std::filesystem::path& dir, std::string& error,
                       std::vector<std::string>* failures = nullptr);

    // nullptr when there is no sprite of that name.
    const Sprite* Find(const std::string& name) const;
    // Shared ownership for holders that must outlive a reload.
    std::shared_ptr<const Sprite> Get(const std::string& name) const;
    std::vector<std::string> Names() const;
    size_t Size() const { return sprites_.size(); }

    // Adds a sprite made in code (replacing one of the same name).
    void Add(Sprite sprite);

private:
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<const Sprite>> sprites_;
};

}  // namespace engine
