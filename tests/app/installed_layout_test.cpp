// The game as a user gets it: installed under a prefix, started from there, finding its own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

// Installs the build once into a temporary prefix and lets the tests share that tree and the
// install command's result. They check that the files are there, that the installed program
// follows an edit to its own catalogue, and that a wrong assets override is reported. Programs are
// run through the shell and judged by exit status and output. The catalogue edit stays in the
// shared tree, but the other tests don't depend on its contents, so their order is free.
const std::string kAppId = "io.github.nilogame.Nilo";

// Keeps spaces and other shell characters literal; the text itself must hold no single quote,
// which would end the quoting.
std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// Counts newlines, so a last line without one is not counted.
int CountLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

class InstalledLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new testsupport::TempDir();
        // The result is only stored here; each test asserts it first, so a failed install shows
        // its output there.
        installResult_ =
            testsupport::RunCommand(Quote(NILO_CMAKE_COMMAND) + " --install " + Quote(NILO_TEST_BINARY_DIR) +
                                    " --prefix " + Quote(prefix_->Path()) + " 2>&1");
    }
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }
    // The installed nilo with no asset override, wherever the test is run from.
    static testsupport::CommandResult RunInstalled(const std::string& arguments) {
        // Starting from the root folder keeps a relative path from reaching the source tree's
        // assets, and env -u drops an override inherited from the caller.
        return testsupport::RunCommand("cd / && env -u NILO_ASSETS " + Quote(prefix_->File("games/nilo")) +
                                       " " + arguments + " 2>&1");
    }
    static testsupport::TempDir* prefix_;
    static testsupport::CommandResult installResult_;
};
testsupport::TempDir* InstalledLayout::prefix_ = nullptr;
testsupport::CommandResult InstalledLayout::installResult_;

TEST_F(InstalledLayout, PutsEveryFileInItsPlace) {
    ASSERT_EQ(installResult_.exitCode, 0) << installResult_.output;
    for (const std::string& rel : std::vector<std::string>{
             "games/nilo", "games/nilo-save", "share/nilo/Scenes.json", "share/nilo/scenes/Level 1.json",
             "share/applications/" + kAppId + ".desktop", "share/metainfo/" + kAppId + ".metainfo.xml",
             "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
             "share/icons/hicolor/48x48/apps/" + kAppId + ".png", "share/man/man6/nilo.6.gz",
             "share/man/man6/nilo-save.6.gz", "share/doc/nilo/copyright", "share/doc/nilo/changelog.gz"})
        EXPECT_TRUE(std::filesystem::is_regular_file(prefix_->File(rel))) << rel;
}

TEST_F(InstalledLayout, TheInstalledGameReadsTheInstalledAssets) {
    ASSERT_EQ(installResult_.exitCode, 0) << installResult_.output;
    // The baseline comes from the installed game before the edit, so the later count is compared
    // with like.
    const int sourceEntries = CountLines(RunInstalled("--list-scenes").output);
    ASSERT_GT(sourceEntries, 2);

    // Drop the last catalogue entry of the installed copy only: the installed game must see it gone.
    const std::string catalogue = prefix_->File("share/nilo/Scenes.json");
    std::stringstream text;
    text << std::ifstream(catalogue).rdbuf();
    std::string json = text.str();
    // Searching backwards finds the last entry, then the close of the one before it. A failed
    // first search is harmless until the asserts, as rfind accepts npos as a start.
    const size_t last = json.rfind("{\"Comment\"");
    const size_t previousEnd = json.rfind("},", last);
    ASSERT_NE(last, std::string::npos);
    ASSERT_NE(previousEnd, std::string::npos);
    // The last entry is a cartoon: the level that names it as its intro no longer does.
    const std::string nameKey = "\"sceneName\": \"";
    const size_t nameAt = json.find(nameKey, last) + nameKey.size();
    const std::string dropped = json.substr(nameAt, json.find('"', nameAt) - nameAt);
    // Erases from the comma after the previous entry up to, not including, the newline that ends
    // the last one, so no trailing comma is left. With previousEnd at 100 and the newline at 180,
    // the 79 characters 101 to 179 go. The entry must sit on one line.
    json.erase(previousEnd + 1, json.find('\n', last) - previousEnd - 1);
    const std::string introField = ", \"intro\": \"" + dropped + "\"";
    if (const size_t intro = json.find(introField); intro != std::string::npos) json.erase(intro, introField.size());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next command reads it.
    std::ofstream(catalogue, std::ios::trunc) << json;

    const testsupport::CommandResult listed = RunInstalled("--list-scenes");
    EXPECT_EQ(listed.exitCode, 0) << listed.output;
    EXPECT_EQ(CountLines(listed.output), sourceEntries - 1) << listed.output;

    testsupport::TempDir data;
    const testsupport::CommandResult run =
        RunInstalled("--headless --scene 'Level 1' --frames 30 --data-dir " + Quote(data.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.LastLine().find("\"scene\":\"Level 1\""), std::string::npos) << run.output;
}

TEST_F(InstalledLayout, AWrongOverrideIsOneClearMessage) {
    ASSERT_EQ(installResult_.exitCode, 0) << installResult_.output;
    testsupport::TempDir empty;
    const testsupport::CommandResult r =
        testsupport::RunCommand("NILO_ASSETS=" + Quote(empty.Path()) + " " +
                                Quote(prefix_->File("games/nilo")) + " --list-scenes 2>&1");
    EXPECT_NE(r.exitCode, 0);
    // Both streams are captured, so exact equality also rules out any extra line.
    EXPECT_EQ(r.output, "nilo: NILO_ASSETS='" + empty.Path() +
                            "' holds no Scenes.json: point it at the game's assets folder\n");
}

}  // namespace
