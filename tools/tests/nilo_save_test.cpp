// The real nilo-save program, run on files in a temporary folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/data_folder_lock.h"
#include "engine/storage/saved_entry.h"
#include "engine/storage/saved_game_store.h"
#include "progress/LevelRecord.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using engine::nrbf::Entry;
using nilo::LevelRecords;

namespace {

// One finished run of the program. `status` is its exit code, or -1 when the shell did not exit
// normally, so no expected code of 0, 1 or 2 can match by accident.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

// Each test gets its own temporary folder, which holds both the entries under test and the three
// files that stand in for the program's standard streams. Tests name entries through File() for
// the shell and through `dir / name` for direct access.
class NiloSaveTest : public ::testing::Test {
protected:

    // Reads in binary so that entries compare byte for byte. A file that cannot be opened gives an
    // empty string, not a failure.
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Replaces what the file held. The unnamed stream closes at the end of the statement, so the
    // bytes are written out before a program started next reads them.
    static void Put(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

    // `prefix` goes before the command in the shell line (a "cd FOLDER && ").
    ToolRun Tool(const std::string& args, const std::string& input = "", const std::string& prefix = "") {
        // Written on every run, even with no input, because the shell line redirects from this
        // file and would fail without it.
        Put(dir / "stdin", input);
        // The paths added here are quoted against spaces, but `args` goes in as it is, so callers
        // quote their own file names. With a "cd" prefix the redirections are opened after the
        // change of folder, so `dir` has to be absolute for them to work.
        const std::string cmd = prefix + "'" + NILO_SAVE_EXE + "' " + args + " <'" +
                                (dir / "stdin").string() + "' >'" + (dir / "stdout").string() + "' 2>'" +
                                (dir / "stderr").string() + "'";
        // This is a wait status, not an exit code: the macros below unpack it.
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "stdout"), Slurp(dir / "stderr")};
    }
    // Quoted for the shell, so the result belongs in `args` and not in a file system call.
    std::string File(const char* name) const { return "'" + (dir / name).string() + "'"; }

    // Has to stay declared before `dir`, which is initialised from it.
    const testsupport::TempDir temp;
    const fs::path dir = temp.Path();
};

// Exactly one line, from the tool, on a refusal.
void ExpectOneLine(const ToolRun& r, const std::string& reason) {
    EXPECT_TRUE(r.err.starts_with("nilo-save: ")) << r.err;
    // Warnings go to stderr as well, so a count of one also shows that none came with the refusal.
    // Usage errors print several lines and cannot be checked with this helper.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
}

// Serves as input and as the expected dump, so it must match the program's output exactly:
// two-space indents, members in schema order and a final newline. Id 7 stands before id 3 so that
// sorting by id would show.
const char* kLevelsJson = R"([
  {
    "id": 7,
    "isOpen": true,
    "isCompleted": true,
    "collectablesCount": 9,
    "maxCollectablesCount": 10,
    "attempts": 2,
    "highScore": 3
  },
  {
    "id": 3,
    "isOpen": true,
    "isCompleted": false,
    "collectablesCount": 0,
    "maxCollectablesCount": 0,
    "attempts": 0,
    "highScore": 0
  }
]
)";

}  // namespace

TEST_F(NiloSaveTest, WrittenEntriesDumpAsTheyWereGiven) {
    ToolRun w = Tool("write levels " + File("levelsData"), kLevelsJson);
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(w.err, "");
    // The file is the game's own format: the engine reads the records in the order given.
    const std::string bytes = Slurp(dir / "levelsData");
    // Decoding in the test process checks the file without relying on the program's own dump,
    // which could hide a mistake shared by both directions.
    auto entry = engine::nrbf::Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                      nilo::kLevelRecordSchema, nullptr);
    ASSERT_TRUE(entry);
    // The values follow the member order of the JSON: id 7, open, completed, 9 of 10 collectables,
    // 2 attempts, high score 3.
    EXPECT_EQ(nilo::FromDictionary(std::get<engine::nrbf::RecordDictionary>(*entry)),
              (LevelRecords{{7, true, true, 9, 10, 2, 3}, {3, true, false, 0, 0, 0, 0}}));

    ToolRun d = Tool("dump " + File("levelsData"));
    ASSERT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(d.out, kLevelsJson);

    // `dumped` differs from `json` in white space only: " false\n" comes back as "false\n". The
    // other edges are the lowest 32-bit integer and a list with no records.
    struct Scalar {
        const char* kind;
        const char* json;
        const char* dumped;
    } scalars[] = {{"bool", "true", "true\n"},
                   {"bool", " false\n", "false\n"},
                   {"int", "42", "42\n"},
                   {"int", "-2147483648", "-2147483648\n"},
                   {"levels", "[]", "[]\n"}};
    for (const auto& s : scalars) {
        // All rows share one file, so the kind changes from bool to int to levels on the way, and
        // a write has to succeed over an entry of another kind too.
        ASSERT_EQ(Tool(std::string("write ") + s.kind + " " + File("entry"), s.json).status, 0) << s.json;
        ToolRun back = Tool("dump " + File("entry"));
        EXPECT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(back.out, s.dumped);
    }
    // Each write kept the one before it.
    EXPECT_TRUE(fs::exists(dir / "entry.prev"));
    EXPECT_FALSE(fs::exists(dir / "entry.tmp"));
}

TEST_F(NiloSaveTest, DumpRefusesFilesThatAreNoEntry) {
    ASSERT_EQ(Tool("write levels " + File("good"), kLevelsJson).status, 0);
    const std::string full = Slurp(dir / "good");
    // Losing the last five bytes leaves a good beginning, so the decoder gets some way in and
    // reports the byte where it stopped.
    Put(dir / "truncated", full.substr(0, full.size() - 5));
    Put(dir / "text", "{\"id\": 3}");
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {{"truncated", "truncated: not a saved entry: byte "},
                 {"text", "not a .NET binary stream"},
                 {"missing", "cannot open"},
                 {"fifo", "is a FIFO, not a file"},  // refused at once, not waited on
                 {"folder", "is a folder, not a file"}};
    // Nothing ever opens the other end of this FIFO, so a plain blocking open in the program would
    // hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_directory(dir / "folder");
    for (const auto& c : cases) {
        ToolRun r = Tool("dump " + File(c.file));
        EXPECT_EQ(r.status, 1) << c.file;
        // Nothing may reach stdout on a refusal, or a script reading it could take part of an
        // entry for the whole.
        EXPECT_EQ(r.out, "") << c.file;
        ExpectOneLine(r, c.reason);
    }
}

TEST_F(NiloSaveTest, WriteRefusesBadInputAndLeavesTheFileAlone) {
    ASSERT_EQ(Tool("write levels " + File("levelsData"), kLevelsJson).status, 0);
    const std::string before = Slurp(dir / "levelsData");
    // All members but the id, so that a case can leave the id out, repeat it or give it a bad
    // value while the rest of the record stays valid.
    const std::string record =
        R"("isOpen": true, "isCompleted": false, "collectablesCount": 0, "maxCollectablesCount": 0, "attempts": 0, "highScore": 0)";
    // Positions count from 1: "[{" ends after two characters, so the error is at column 3, and the
    // 65th open bracket is the first beyond a depth of 64. 2147483648 is one more than a 32-bit
    // integer holds. The bool and int rows also aim at the levels file, as the input is refused
    // before the target is looked at.
    struct Case {
        const char* kind;
        std::string json;
        const char* reason;
    } cases[] = {
        {"levels", "[{", "standard input:1:3: syntax error"},
        {"levels", "[{\"id\": 1e400}]", "standard input:1:9: number out of range: 1e400"},
        {"levels", std::string(100000, '[') + std::string(100000, ']'), "standard input:1:65: nested deeper than 64"},
        {"levels", "{}", "must be an array of records"},
        {"levels", "[{\"id\": 1, " + record + ", \"extra\": 1}]", "record 0 (id 1): unknown member 'extra'"},
        {"levels", "[{" + record + "}]", "record 0: missing member 'id'"},
        {"levels", "[{\"id\": 2147483648, " + record + "}]", "'id' must be a 32-bit integer"},
        {"levels", "[{\"id\": 1.5, " + record + "}]", "'id' must be a 32-bit integer"},
        {"levels",
         R"([{"id": 1, "isOpen": 1, "isCompleted": false, "collectablesCount": 0, "maxCollectablesCount": 0, "attempts": 0, "highScore": 0}])",
         "'isOpen' must be true or false"},
        {"levels", "[{\"id\": 4, " + record + "}, {\"id\": 4, " + record + "}]",
         "record 1: id 4 repeats record 0's"},
        {"bool", "1", "a bool entry must be true or false"},
        {"int", "\"3\"", "an int entry must be a 32-bit integer"},
        {"int", "", "syntax error"},
    };
    for (const auto& c : cases) {
        ToolRun r = Tool(std::string("write ") + c.kind + " " + File("levelsData"), c.json);
        EXPECT_EQ(r.status, 1) << c.json;
        ExpectOneLine(r, c.reason);
        EXPECT_EQ(Slurp(dir / "levelsData"), before) << c.json;
    }
    // An unknown KIND is a usage error, status 2, and is found before standard input is read.
    ToolRun usage = Tool("write dictionary " + File("levelsData"), "[]");
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("unknown KIND 'dictionary'"), std::string::npos) << usage.err;
    EXPECT_EQ(Tool("frobnicate").status, 2);
    EXPECT_EQ(Slurp(dir / "levelsData"), before);
}

// Writing onto a folder (the current one too) renames nothing: only regular files are moved aside.
TEST_F(NiloSaveTest, WriteOntoAFolderIsRefusedAndTheFolderKept) {
    // The file inside shows whether the folder kept its contents.
    fs::create_directory(dir / "saves");
    Put(dir / "saves" / "user file", "mine");
    // The second target names the same folder as "." from within, a path with no parent part, and
    // so needs the "cd" prefix.
    for (const std::string& target : {File("saves"), std::string("'.'")}) {
        const std::string cmd = "cd '" + (dir / "saves").string() + "' && ";
        ToolRun r = target == "'.'" ? Tool("write bool .", "true", cmd) : Tool("write bool " + target, "true");
        EXPECT_EQ(r.status, 1) << target;
        ExpectOneLine(r, "is a folder, not a file");
        EXPECT_EQ(Slurp(dir / "saves" / "user file"), "mine") << target;
    }
    // A folder moved aside would appear here, next to where "saves" stood, under a name containing
    // "damaged".
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](auto& n) { return n.find("damaged") != std::string::npos; }), 0);
}

// The entry the tool writes must be one the game reads: beyond the reader's bound nothing is written.
TEST_F(NiloSaveTest, WriteRefusesAnEntryLargerThanTheGameReads) {
    ASSERT_EQ(Tool("write levels " + File("levelsData"), kLevelsJson).status, 0);
    const std::string before = Slurp(dir / "levelsData");
    std::string json = "[";
    // Each record takes about 120 bytes of JSON, some 42 MB in all. The count has to make the
    // encoded entry too large while the text stays under the separate input limit of four times
    // that size, or another message would come first.
    for (int id = 0; id < 350000; ++id)
        json += (id ? "," : "") + std::string("{\"id\":") + std::to_string(id) +
                R"(,"isOpen":true,"isCompleted":false,"collectablesCount":0,"maxCollectablesCount":0,"attempts":0,"highScore":0})";
    json += "]";
    ToolRun r = Tool("write levels " + File("levelsData"), json);
    EXPECT_EQ(r.status, 1);
    ExpectOneLine(r, "a saved entry can hold; nothing written");
    EXPECT_EQ(Slurp(dir / "levelsData"), before);
}

TEST_F(NiloSaveTest, WriteOverADamagedEntryKeepsItAside) {
    // Not a decodable entry, so the write has to treat it as damaged. The write still succeeds,
    // which is why stderr is searched for the warning and not held to one line.
    Put(dir / "isConsent", "garbage");
    ToolRun r = Tool("write bool " + File("isConsent"), "true");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("warning: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("is damaged"), std::string::npos) << r.err;
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("isConsent.damaged-")) {
            // The name has a varying end, so the file is found by its prefix and its contents are
            // compared with the original bytes.
            ++aside;
            EXPECT_EQ(Slurp(e.path()), "garbage");
        }
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(Tool("dump " + File("isConsent")).out, "true\n");
}

// An entry written by the tool is one the game reads as written: the digest beside it follows
// each write, so the game never takes a hand-written entry for a damaged one.
TEST_F(NiloSaveTest, TheGameReadsWhatTheToolWroteOverItsOwnSave) {
    // A new store for every step, as each launch of the game makes its own.
    auto save = [&](const LevelRecords& records) {
        // The store lives for this call only, so nothing it remembers can carry over to the next
        // step.
        engine::SavedGameStore store(dir);
        return nilo::SaveLevelRecords(store, "levelsData", records);
    };
    auto load = [&] {
        engine::SavedGameStore store(dir);
        return nilo::LoadLevelRecords(store, "levelsData");
    };
    // Differs from kLevelsJson, so a load that returned the older save would be noticed.
    const LevelRecords game = {{3, true, false, 0, 0, 0, 0}};
    ASSERT_TRUE(save(game));
    // The first round writes over the game's save, the second over the program's own.
    for (int round = 0; round < 2; ++round) {
        ToolRun w = Tool("write levels " + File("levelsData"), kLevelsJson);
        ASSERT_EQ(w.status, 0) << w.err;
        // Captures messages from this process, so it covers the load below and not the program's
        // run. Empty text means the store found nothing to warn about.
        engine::LogCapture log;
        EXPECT_EQ(load(), (LevelRecords{{7, true, true, 9, 10, 2, 3}, {3, true, false, 0, 0, 0, 0}})) << round;
        EXPECT_EQ(log.Text(), "") << round;
    }
    // The other direction: the game saves over an entry the program wrote.
    ASSERT_TRUE(save(game));
    EXPECT_EQ(load(), game);
}

// While a game holds the data folder, nilo-save writes nothing there: the game would write its
// own progress back over the entry at its next save.
TEST_F(NiloSaveTest, WriteIntoAFolderAGameHoldsIsRefused) {
    // `game.lock` keeps the folder held until it is reset, so it has to outlive the first run
    // below.
    auto game = engine::DataFolderLock::Acquire(dir);  // this test process stands for the game
    ASSERT_EQ(game.status, engine::DataFolderLock::Status::Held) << game.reason;
    ToolRun r = Tool("write levels " + File("levelsData"), kLevelsJson);
    EXPECT_EQ(r.status, 1);
    ExpectOneLine(r, "is in use by another copy of the game");
    EXPECT_FALSE(fs::exists(dir / "levelsData"));
    // The same command now succeeds, which shows that the lock alone caused the refusal.
    game.lock.reset();
    EXPECT_EQ(Tool("write levels " + File("levelsData"), kLevelsJson).status, 0);
}
