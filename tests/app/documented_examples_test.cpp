// Every example command of the manual pages and the README, run as a reader would type it: in the
// order the pages give them, from a fresh home folder, with nilo and nilo-save on the PATH and the
// README's build/release paths leading to the built programs. An example that names the wrong scene
// or option fails here, not in a reader's terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Example {
    std::string where;
    std::string command;
};

std::string ReadText(const fs::path& p) {
    std::stringstream text;
    text << std::ifstream(p).rdbuf();
    return text.str();
}

// The roff escapes the pages use in commands: \- \(dq "\ " and the bold/roman switches.
std::string Unroff(std::string s) {
    const std::pair<std::string, std::string> escapes[] = {{"\\-", "-"}, {"\\(dq", "\""}, {"\\ ", " "},
                                                          {"\\fB", ""}, {"\\fR", ""}, {"\\fI", ""}};
    for (const auto& [from, to] : escapes)
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
    return s;
}

// A page's EXAMPLES section: each `.B` line is a command, and so is each line of a `.nf` block.
std::vector<Example> ManPageExamples(const fs::path& page) {
    std::vector<Example> out;
    std::istringstream lines(ReadText(page));
    bool inExamples = false, literal = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(".SH")) inExamples = line == ".SH EXAMPLES";
        if (!inExamples) continue;
        if (line == ".nf" || line == ".fi") {
            literal = line == ".nf";
            continue;
        }
        if (literal && !line.empty()) out.push_back({page.filename().string(), Unroff(line)});
        else if (line.starts_with(".B ")) out.push_back({page.filename().string(), Unroff(line.substr(3))});
    }
    return out;
}

// The README's commands of the built programs (lines of a code block that start with build/),
// without their comment.
std::vector<Example> ReadmeExamples(const fs::path& readme) {
    std::vector<Example> out;
    std::istringstream lines(ReadText(readme));
    bool inBlock = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("```")) inBlock = !inBlock;
        if (!inBlock || !line.starts_with("build/")) continue;
        if (size_t comment = line.find("  #"); comment != std::string::npos) line.erase(comment);
        line.erase(line.find_last_not_of(' ') + 1);
        out.push_back({"README.md", line});
    }
    return out;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

bool Has(const std::string& command, const std::string& part) { return command.find(part) != std::string::npos; }

TEST(DocumentedExamples, EveryExampleOfTheManualPagesAndTheReadmeRuns) {
    const fs::path source = NILO_SOURCE_DIR;
    std::vector<Example> examples = ManPageExamples(source / "packaging/nilo.6");
    for (auto pages : {ManPageExamples(source / "packaging/nilo-save.6"), ReadmeExamples(source / "README.md")})
        examples.insert(examples.end(), pages.begin(), pages.end());
    ASSERT_GE(examples.size(), 10u);

    testsupport::TempDir home;
    fs::create_directories(home / "bin");
    fs::create_directories(home / "build/release/tools");
    fs::create_symlink(NILO_EXE, home / "bin/nilo");
    fs::create_symlink(NILO_SAVE_EXE, home / "bin/nilo-save");
    fs::create_symlink(NILO_EXE, home / "build/release/nilo");
    fs::create_symlink(NILO_SAVE_EXE, home / "build/release/tools/nilo-save");
    // A reader's own folders, not the test run's; no display, so a windowed example runs headless
    // for a few frames: the same command line, the same first scene.
    const std::string environment = "cd " + Quote(home.Path()) + " && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME=" +
                                    Quote(home.Path()) + " PATH=" + Quote(home.File("bin")) + ":\"$PATH\" ";
    std::set<std::string> ran;
    for (const Example& e : examples) {
        // The same command in two pages runs once (the README's differ in the program's path only).
        if (!ran.insert(e.command.substr(e.command.find_last_of('/', e.command.find(' ')) + 1)).second) continue;
        const bool runsTheGame = Has(e.command, "nilo ") || e.command.ends_with("nilo");
        const bool window = runsTheGame && !Has(e.command, "--headless") && !Has(e.command, "--list-scenes");
        const std::string command = e.command + (window ? " --headless --frames 30" : "");
        const testsupport::CommandResult r = testsupport::RunCommand(environment + "sh -c " + Quote(command) + " 2>&1");
        EXPECT_EQ(r.exitCode, 0) << e.where << ": " << e.command << "\n" << r.output;
        if (!Has(command, "--headless")) continue;
        const std::string result = r.LastLine();
        EXPECT_TRUE(result.starts_with("{\"scene\":")) << e.where << ": " << e.command << "\n" << r.output;
        // What the autoplayer is given to play it plays to the end: a level named, in that level.
        if (!Has(command, "--autoplay")) continue;
        EXPECT_TRUE(Has(result, "\"outcome\":\"finished\"")) << e.command << "\n" << result;
        if (Has(command, "--scene \"")) {
            const size_t name = command.find("--scene \"") + 9;
            const std::string scene = command.substr(name, command.find('"', name) - name);
            EXPECT_TRUE(Has(result, "\"scene\":\"" + scene + "\"")) << e.command << "\n" << result;
        }
    }
    EXPECT_TRUE(fs::is_regular_file(home / "shot.png")) << "the screenshot example writes its picture";
    EXPECT_TRUE(fs::is_regular_file(home / ".local/share/nilo/levelsData")) << "the runs saved progress";
    EXPECT_TRUE(fs::is_regular_file(home / "levels.json")) << "nilo-save's example dumped it";
}

TEST(DocumentedExamples, HelpStatesTheRealDefaultSceneAndTheExitStatuses) {
    const auto list = testsupport::RunCommand(Quote(NILO_EXE) + " --list-scenes");
    ASSERT_EQ(list.exitCode, 0);
    // index, kind, name: the first line's name is where a run without --scene starts.
    const std::string first = list.output.substr(0, list.output.find('\n'));
    const std::string firstScene = first.substr(first.rfind('\t') + 1);
    const auto help = testsupport::RunCommand(Quote(NILO_EXE) + " --help");
    EXPECT_EQ(help.exitCode, 0);
    const std::string sceneLine = help.output.substr(help.output.find("--scene"), 160);
    EXPECT_TRUE(Has(sceneLine, "default: " + firstScene)) << sceneLine;
    for (const char* status : {"  2  ", "  3  ", "  4  "}) EXPECT_TRUE(Has(help.output, status)) << help.output;

    for (const char* option : {"--help", "--version"}) {
        const auto r = testsupport::RunCommand(Quote(NILO_SAVE_EXE) + " " + option + " 2>/dev/null");
        EXPECT_EQ(r.exitCode, 0) << option;
        EXPECT_TRUE(r.output.starts_with(std::string(option) == "--help" ? "usage: nilo-save" : "nilo-save " NILO_VERSION))
            << option << ": " << r.output;
    }
    EXPECT_TRUE(Has(testsupport::RunCommand(Quote(NILO_SAVE_EXE) + " --help").output, "Exit status:"));
}

}  // namespace
