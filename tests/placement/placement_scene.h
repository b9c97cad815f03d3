#pragma once
// A level for the placement tests: the level manager with Nilo on a floor (tests/level), the real
// placement rig (cameras, strip, cursor, probe, reuser), and rows of real platform templates.
#include <string>
#include <vector>

#include "level/level_scene.h"

namespace testsupport {

struct RowSpec {
    int height = 1;
    float y = 0;
    std::vector<std::pair<std::string, float>> platforms;  // template and x
};

inline std::string Rows(const std::vector<RowSpec>& rows) {
    std::string out;
    int r = 0;
    for (const RowSpec& row : rows) {
        const std::string id = "row" + std::to_string(r++);
        const std::string y = std::to_string(row.y);
        out += R"(, {"id": ")" + id + R"(", "name": "Row )" + std::to_string(row.height) +
               R"(", "layer": "Trigger", "position": [-50, )" + y +
               R"(], "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [200, 0.7], "offset": [100, -0.25]},
                {"type": "PlatformReplacer", "height": )" + std::to_string(row.height) +
               R"(, "hiddenPosition": [200, 200, 0]}]})";
        int i = 0;
        for (auto& [tmpl, x] : row.platforms)
            out += R"(, {"id": ")" + id + "_" + std::to_string(i++) + R"(", "template": ")" + tmpl +
                   R"(", "position": [)" + std::to_string(x) + ", " + y + "]}";
    }
    return out;
}

// The rig sits out of Nilo's way; the rows' leftmost platform sets the start.
inline std::string PlacementScene(const std::vector<RowSpec>& rows, const std::string& extra = "",
                                  const std::string& managerFields = "") {
    return LevelScene(R"(, {"id": "rig", "template": "PlacementRig"})" + Rows(rows) + extra, managerFields);
}

}  // namespace testsupport
