// The local analytics log on real files: one valid JSON object a line with time, event and params,
// on disk as soon as it is sent, rotated past its size limit, and a folder that cannot be written
// costing one warning and nothing else.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/analytics/analytics_log.h"
#include "engine/core/log.h"

namespace engine {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class AnalyticsLogTest : public ::testing::Test {
protected:
    AnalyticsLogTest() {
        dir = std::filesystem::path(::testing::TempDir()) / ("analytics-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
    }
    ~AnalyticsLogTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

TEST_F(AnalyticsLogTest, EachEventIsOneJsonLineOnDiskAtOnce) {
    AnalyticsLog log(dir / "data" / "analytics.jsonl");  // the folder is made on the first event
    ASSERT_TRUE(log.Send("LevelStart", {{"Name", "Level 1"}}));
    // Read while the log is still open: nothing waits in a buffer.
    std::vector<std::string> lines = Lines(log.File());
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(log.Send("Respawn Reached", {{"Scene Name", "Level \"1\"\n"}, {"Respawn Name", "Checkpoint"}}));
    ASSERT_TRUE(log.Send("Odd", {{"Name", std::string("bad \xff byte")}}));
    lines = Lines(log.File());
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const auto j = nlohmann::json::parse(line);  // throws on anything but valid JSON
        ASSERT_TRUE(j.is_object());
        EXPECT_EQ(j.size(), 3u);
        EXPECT_TRUE(j["time"].is_string());
        EXPECT_EQ(j["time"].get<std::string>().back(), 'Z');
        EXPECT_TRUE(j["event"].is_string());
        EXPECT_TRUE(j["params"].is_object());
    }
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["event"], "Respawn Reached");
    EXPECT_EQ(second["params"]["Scene Name"], "Level \"1\"\n");
    EXPECT_EQ(second["params"]["Respawn Name"], "Checkpoint");
}

TEST_F(AnalyticsLogTest, AppendsToAnEarlierRunsLogAndRotatesPastTheLimit) {
    const std::filesystem::path file = dir / "analytics.jsonl";
    {
        AnalyticsLog earlier(file, 1000);
        ASSERT_TRUE(earlier.Send("LevelStart", {{"Name", "Level 1"}}));
    }
    AnalyticsLog log(file, 1000);
    int sent = 1;
    while (!std::filesystem::exists(log.RotatedFile()) && sent < 100) {
        ASSERT_TRUE(log.Send("LevelFinished", {{"Name", "Level " + std::to_string(sent)}}));
        ++sent;
    }
    ASSERT_TRUE(std::filesystem::exists(log.RotatedFile())) << "never rotated";
    EXPECT_LE(std::filesystem::file_size(log.RotatedFile()), 1000u);
    const std::vector<std::string> old = Lines(log.RotatedFile());
    const std::vector<std::string> current = Lines(file);
    EXPECT_EQ(old.size() + current.size(), static_cast<size_t>(sent)) << "no event lost over the rotation";
    EXPECT_EQ(nlohmann::json::parse(old.front())["params"]["Name"], "Level 1");
    EXPECT_EQ(current.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(current.back())["params"]["Name"], "Level " + std::to_string(sent - 1));
}

TEST_F(AnalyticsLogTest, AFolderThatCannotBeWrittenCostsOneWarningAndDropsEvents) {
    // A file where the data folder should be: no one, root included, can write below it.
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "data") << "not a folder";
    LogCapture captured;
    AnalyticsLog log(dir / "data" / "analytics.jsonl");
    EXPECT_FALSE(log.Send("LevelStart", {{"Name", "Level 1"}}));
    EXPECT_FALSE(log.Send("LevelFinished", {{"Name", "Level 1"}}));
    EXPECT_TRUE(log.Dropping());
    EXPECT_EQ(captured.Count(LogLevel::Warning), 1) << captured.Text();
    EXPECT_TRUE(captured.Contains("analytics.jsonl")) << captured.Text();
}

// A write cut short by a full disk or a crash leaves a torn last line; the next game drops the
// fragment when it opens the log, so every line a reader finds is a whole event. A FIFO in the
// log's place is never waited on.
TEST_F(AnalyticsLogTest, ATornLastLineIsDroppedAtTheNextOpenAndAFifoIsNotWaitedOn) {
    std::filesystem::create_directories(dir);
    const auto file = dir / "analytics.jsonl";
    const struct {
        const char* label;
        std::string before;
        std::size_t wholeLines;
    } cases[] = {
        {"after two whole lines", R"({"event":"A"})" "\n" R"({"event":"B"})" "\n" R"({"time":"2027-01-0)", 2},
        {"a torn line alone", R"({"time":"2027)", 0},
        {"whole lines only", R"({"event":"A"})" "\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.before;
        {
            LogCapture warnings;
            AnalyticsLog log(file);
            ASSERT_TRUE(log.Send("LevelStart", {{"Name", "Level 1"}}));
            EXPECT_EQ(warnings.Contains("dropped the torn last line"), c.wholeLines != 1 || c.before.back() != '\n')
                << warnings.Text();
        }
        const std::vector<std::string> lines = Lines(file);
        ASSERT_EQ(lines.size(), c.wholeLines + 1);
        for (const std::string& line : lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
        EXPECT_NE(lines.back().find("LevelStart"), std::string::npos);
    }

    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    LogCapture warnings;
    AnalyticsLog log(file);
    EXPECT_FALSE(log.Send("LevelStart", {}));
    EXPECT_TRUE(warnings.Contains("not a regular file")) << warnings.Text();
    EXPECT_TRUE(std::filesystem::is_fifo(file));
}

}  // namespace
}  // namespace engine
