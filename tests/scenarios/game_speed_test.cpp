// The game-speed assist, played headless through the real binary: at 70 % the first level takes
// 1/0.7 as many frames for the same game time, finishes as at full speed, and plays the same every
// time; a stored value that is no speed of the settings is taken to the nearest one and said so.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

nlohmann::json Play(const std::string& preferences, std::string* log = nullptr) {
    const testsupport::TempDir data;
    data.Write("preferences.txt", preferences);
    const std::string errors = data.File("stderr.txt");
    const auto r = testsupport::RunCommand(std::string(NILO_EXE) + " --headless --autoplay --scene \"Level 1\" --data-dir " +
                                           data.Path() + " 2>" + errors);
    if (log) {
        std::ifstream in(errors);
        log->assign(std::istreambuf_iterator<char>(in), {});
    }
    auto j = nlohmann::json::parse(r.LastLine(), nullptr, false);
    if (j.is_object()) j.erase("wall_ms");
    return j;
}

TEST(GameSpeed, SeventyPercentSlowsTheWholeWorldAlikeAndPlaysTheSameEveryTime) {
    const auto full = Play("");
    const auto slow = Play("GAME_SPEED_PERCENT=70\n");
    ASSERT_TRUE(full.is_object() && slow.is_object());
    EXPECT_EQ(full["outcome"], "finished");
    EXPECT_EQ(slow["outcome"], "finished");
    const double ratio = slow["frames"].get<double>() / full["frames"].get<double>();
    EXPECT_NEAR(ratio, 1 / 0.7, 0.08) << slow.dump() << " against " << full.dump();
    EXPECT_NEAR(slow["game_seconds"].get<double>(), full["game_seconds"].get<double>(), 1.5);
    EXPECT_EQ(Play("GAME_SPEED_PERCENT=70\n"), slow) << "deterministic";
}

TEST(GameSpeed, AStoredValueThatIsNoSpeedOfTheSettingsIsTakenToTheNearestAndNamed) {
    std::string log;
    const auto odd = Play("GAME_SPEED_PERCENT=72\n", &log);
    EXPECT_EQ(odd, Play("GAME_SPEED_PERCENT=70\n"));
    EXPECT_NE(log.find("GAME_SPEED_PERCENT 72 is not one of 100, 90, 80, 70, 60; playing at 70 %"), std::string::npos) << log;
}

}  // namespace
