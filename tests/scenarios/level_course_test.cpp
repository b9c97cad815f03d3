// The course of every shipped level changes from one stretch to the next: a level is cut into
// stretches at its checkpoints, and no stretch is the one before it moved along, the same thorns,
// islands, orbs and snowflakes at the same heights and the same distances from each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/shipped_levels.h"

namespace {

using testsupport::ShippedLevel;
using testsupport::ShippedLevels;

// One thing on the course: what it is and where it stands, in tenths of a unit.
struct Piece {
    std::string what;
    long x = 0;
    long y = 0;
};

using Stretch = std::vector<Piece>;

// The level file's placed objects, cut at its checkpoints (the rig and the checkpoints themselves
// are not part of the course).
std::vector<Stretch> StretchesOf(const nlohmann::json& level) {
    std::vector<Piece> pieces;
    std::vector<long> cuts;
    for (const auto& o : level.at("objects")) {
        if (!o.contains("position") || o.value("id", "") == "rig") continue;
        const Piece p{o.value("template", o.value("name", "")), std::lround(o["position"][0].get<double>() * 10),
                      std::lround(o["position"][1].get<double>() * 10)};
        if (p.what == "Checkpoint") cuts.push_back(p.x);
        else pieces.push_back(p);
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<Stretch> stretches(cuts.size() + 1);
    for (const Piece& p : pieces)
        stretches[std::upper_bound(cuts.begin(), cuts.end(), p.x) - cuts.begin()].push_back(p);
    return stretches;
}

// How many pieces of `later` stand where a piece of `earlier` stands, at the one shift along the
// course that lines up the most of them.
size_t MostInLine(const Stretch& earlier, const Stretch& later) {
    std::map<long, size_t> byShift;
    for (const Piece& a : earlier)
        for (const Piece& b : later)
            if (a.what == b.what && a.y == b.y) ++byShift[b.x - a.x];
    size_t best = 0;
    for (const auto& [shift, count] : byShift) best = std::max(best, count);
    return best;
}

TEST(LevelCourse, MostInLineCountsTheStretchMovedAlong) {
    const Stretch first{{"LevelThorns", 100, -15}, {"Snowflake", 104, 6}, {"Snowflake", 150, -5}};
    Stretch moved = first;
    for (Piece& p : moved) p.x += 300;
    EXPECT_EQ(MostInLine(first, moved), 3u);
    moved[1].y = -15;  // the flake over the thorns hangs low instead
    moved[2].x += 20;  // and the last one stands further on
    EXPECT_EQ(MostInLine(first, moved), 1u);
}

class LevelCourseShipped : public ::testing::TestWithParam<ShippedLevel> {};

// A stretch is taken for a repeat when three quarters of the shorter of the two line up.
TEST_P(LevelCourseShipped, NoStretchRepeatsTheOneBeforeIt) {
    const std::string path = std::string(NILO_DEFAULT_ASSET_DIR) + "/scenes/" + GetParam().scene + ".json";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path << ": cannot be read";
    const std::vector<Stretch> stretches = StretchesOf(nlohmann::json::parse(in));
    for (size_t i = 1; i < stretches.size(); ++i) {
        const size_t shorter = std::min(stretches[i - 1].size(), stretches[i].size());
        if (shorter < 3) continue;  // an island and a flake before the finish is no stretch of course
        EXPECT_LT(4 * MostInLine(stretches[i - 1], stretches[i]), 3 * shorter)
            << GetParam().scene << ": the stretch after checkpoint " << i << " repeats the one before it";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelCourseShipped, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& info) {
                             std::string n;
                             for (char c : info.param.scene)
                                 if (std::isalnum(static_cast<unsigned char>(c))) n += c;
                             return n;
                         });

}  // namespace
