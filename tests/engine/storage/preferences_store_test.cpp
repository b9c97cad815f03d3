// The preferences store on a real file in a temporary folder.
#include "engine/storage/preferences_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <limits>

#include "engine/core/log.h"
#include "storage_files.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PreferencesStore;
using storage_test::ReadBytes;
using testsupport::TempDir;
using storage_test::WriteText;

namespace {
// Takes the bytes exactly as stored, carriage returns and zero bytes included, so comparisons with
// the original text are exact.
std::string FileText(const std::filesystem::path& p) {
    auto b = ReadBytes(p);
    return {b.begin(), b.end()};
}
}  // namespace

// The inner block destroys the first store before the second one opens, so the values checked
// afterwards have come from the file.
TEST(PreferencesStore, ValuesPersistAndMissingKeysGiveTheDefault) {
    TempDir dir;
    {
        PreferencesStore prefs(dir / "new");
        EXPECT_FALSE(prefs.HasKey("AUDIO_STATE_MUSIC"));
        // The default passed here differs from the value stored next. Reading 0 with a default of
        // 1 can then only mean that the stored value was found.
        EXPECT_EQ(prefs.GetInt("AUDIO_STATE_MUSIC", 1), 1);
        ASSERT_TRUE(prefs.SetInt("AUDIO_STATE_MUSIC", 0));
        ASSERT_TRUE(prefs.SetInt("AUDIO_STATE_SFX", 1));
        ASSERT_TRUE(prefs.SetInt("min", std::numeric_limits<std::int32_t>::min()));
        ASSERT_TRUE(prefs.SetInt("max", std::numeric_limits<std::int32_t>::max()));
        EXPECT_EQ(prefs.GetInt("AUDIO_STATE_MUSIC", 1), 0);
    }
    PreferencesStore reopened(dir / "new");
    EXPECT_EQ(reopened.GetInt("AUDIO_STATE_MUSIC", 1), 0);
    EXPECT_EQ(reopened.GetInt("AUDIO_STATE_SFX", 0), 1);
    EXPECT_EQ(reopened.GetInt("min", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(reopened.GetInt("max", 0), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(reopened.GetInt("other", -3), -3);
    // A person can read the file.
    EXPECT_NE(FileText(reopened.FilePath()).find("\nAUDIO_STATE_MUSIC=0\nAUDIO_STATE_SFX=1\n"),
              std::string::npos)
        << FileText(reopened.FilePath());

    ASSERT_TRUE(reopened.DeleteKey("AUDIO_STATE_MUSIC"));
    // A fresh store gives the default, so the deletion reached the file and not just the memory of
    // the store that made it.
    EXPECT_EQ(PreferencesStore(dir / "new").GetInt("AUDIO_STATE_MUSIC", 1), 1);
    // The copy from before the last write is kept.
    EXPECT_NE(FileText(dir / "new" / "preferences.txt.prev").find("AUDIO_STATE_MUSIC=0"),
              std::string::npos);
}

// A space, an '=', a leading '#' or a line break would change how the key's line is parsed on the
// next start. An empty key and one of 257 characters are refused as well.
TEST(PreferencesStore, KeysThatCannotBeWrittenBackAreRefused) {
    TempDir dir;
    PreferencesStore prefs(dir.Path());
    const std::string keys[] = {"", "a b", "a=b", "#comment", "line\nbreak", std::string(257, 'k')};
    for (const std::string& key : keys) {
        // A new capture for each key, so the count of one error belongs to that key alone.
        LogCapture log;
        EXPECT_FALSE(prefs.SetInt(key, 1)) << key;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << key;
        EXPECT_FALSE(prefs.HasKey(key));
    }
    // No accepted key was ever set, so a file here would mean that a refused one had been written.
    EXPECT_FALSE(std::filesystem::exists(prefs.FilePath()));
}

// A person may edit the file: a bad line is skipped and reported in one warning, every other key
// is kept, nothing is moved aside, and the next write keeps the hand-edited file as the previous copy.
TEST(PreferencesStore, BadLineIsSkippedAndTheOtherKeysKept) {
    // Each text holds a readable AUDIO_STATE_SFX=0 and no usable AUDIO_STATE_MUSIC, which lets one
    // set of checks serve all cases. For the repeated key this means the first value, 0, wins over
    // the later 2. In the range case 4294967296 is 2 to the power 32, which a parser that cut it
    // to 32 bits would take for 0; its line number is 2 because comment lines count.
    struct Case {
        const char* label;
        // A std::string rather than a character pointer, since the binary case starts with a zero
        // byte. Its length is passed explicitly: 4 bytes for the bad line and 18 for the good one
        // make 22.
        std::string text;
        const char* reason;
    } cases[] = {
        {"no equals sign", "AUDIO_STATE_MUSIC 0\nAUDIO_STATE_SFX=0\n", "line 1 (no '='"},
        {"spaces around '='", "volume = 5\nAUDIO_STATE_SFX=0\n", "line 1 (the key is not a valid preference key)"},
        {"value out of range", "# c\nAUDIO_STATE_MUSIC=4294967296\nAUDIO_STATE_SFX=0\n",
         "line 2 (the value is not a 32-bit integer)"},
        {"trailing junk", "AUDIO_STATE_MUSIC=1x\nAUDIO_STATE_SFX=0\n", "not a 32-bit integer"},
        {"empty value", "AUDIO_STATE_SFX=0\nAUDIO_STATE_MUSIC=\n", "line 2 (the value is not a 32-bit integer)"},
        {"repeated key", "AUDIO_STATE_SFX=0\nAUDIO_STATE_SFX=2\n", "line 2 (the key appears twice)"},
        {"binary", std::string("\x00\x01\x02\nAUDIO_STATE_SFX=0\n", 22), "line 1"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteText(dir / "preferences.txt", c.text);
        // Opened before the store, because the file is read and the warning logged while the store
        // is constructed.
        LogCapture log;
        PreferencesStore prefs(dir.Path());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.label << ": " << log.Text();
        EXPECT_TRUE(log.Contains(c.reason)) << c.label << ": " << log.Text();
        EXPECT_TRUE(dir.Names("preferences.txt.damaged-").empty()) << c.label;
        EXPECT_EQ(prefs.GetInt("AUDIO_STATE_SFX", 1), 0) << c.label;
        EXPECT_FALSE(prefs.HasKey("AUDIO_STATE_MUSIC")) << c.label;
        ASSERT_TRUE(prefs.SetInt("AUDIO_STATE_MUSIC", 0)) << c.label;
        // The previous copy must equal the original text byte for byte, bad line included, so that
        // a person can still recover what was skipped.
        EXPECT_EQ(FileText(dir / "preferences.txt.prev"), c.text) << c.label;
        // The write above put only valid keys into the main file, so opening it again has nothing
        // left to report.
        LogCapture quiet;
        PreferencesStore reopened(dir.Path());
        EXPECT_EQ(reopened.GetInt("AUDIO_STATE_MUSIC", 1), 0) << c.label;
        EXPECT_EQ(reopened.GetInt("AUDIO_STATE_SFX", 1), 0) << c.label;
        EXPECT_EQ(quiet.Count(LogLevel::Warning), 0) << c.label << ": " << quiet.Text();
    }
}

TEST(PreferencesStore, FileMarkedAsUtf8ReadsWithoutComplaint) {
    TempDir dir;
    // The three bytes in front are the UTF-8 byte order mark. If they were kept as text, the first
    // line would not begin with '#' and would be reported as a line without '='.
    WriteText(dir / "preferences.txt", "\xEF\xBB\xBF# saved by an editor\nAUDIO_STATE_MUSIC=0\n");
    LogCapture log;
    EXPECT_EQ(PreferencesStore(dir.Path()).GetInt("AUDIO_STATE_MUSIC", 1), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
}

// Something at the path that cannot be read is not damage: it stays where it is, the keys read as
// their defaults, and a change is refused rather than written over it. Opening never waits on a FIFO.
TEST(PreferencesStore, UnreadableFileIsLeftAloneAndNotWrittenOver) {
    for (const char* kind : {"folder", "fifo"}) {
        TempDir dir;
        const auto path = dir / "preferences.txt";
        if (std::string(kind) == "folder") {
            std::filesystem::create_directory(path);
            // A file inside the folder shows at the end that the contents survived, not just the
            // folder.
            WriteText(path / "user file", "mine");
        } else {
            // A plain open of a FIFO for reading waits for a writer, and none comes here, so a
            // store that opened it that way would hang the test.
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        }
        LogCapture log;
        PreferencesStore prefs(dir.Path());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << kind << ": " << log.Text();
        EXPECT_TRUE(log.Contains("cannot read the preferences file")) << kind << ": " << log.Text();
        EXPECT_EQ(prefs.GetInt("AUDIO_STATE_MUSIC", 1), 1) << kind;
        EXPECT_FALSE(prefs.SetInt("AUDIO_STATE_MUSIC", 0)) << kind;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << kind << ": " << log.Text();
        // The full list of names also rules out a temporary file, a previous copy or a damaged
        // copy left next to the path.
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"preferences.txt"}) << kind;
        if (std::string(kind) == "folder") {
            EXPECT_EQ(FileText(path / "user file"), "mine");
        }
    }
}

TEST(PreferencesStore, MissingFileFallsBackToItsPreviousCopy) {
    TempDir dir;
    {
        PreferencesStore prefs(dir.Path());
        ASSERT_TRUE(prefs.SetInt("AUDIO_STATE_MUSIC", 0));
        // The first write has no older file to keep, so it takes this second one to produce a
        // previous copy. That copy lacks the SFX key, which is why only MUSIC is checked below.
        ASSERT_TRUE(prefs.SetInt("AUDIO_STATE_SFX", 0));  // the previous copy holds MUSIC=0
    }
    std::filesystem::remove(dir / "preferences.txt");
    LogCapture log;
    PreferencesStore prefs(dir.Path());
    EXPECT_EQ(prefs.GetInt("AUDIO_STATE_MUSIC", 1), 0);
    EXPECT_TRUE(log.Contains("missing; read its previous copy")) << log.Text();
}

TEST(PreferencesStore, HandWrittenFileWithCommentsAndBlankLinesReads) {
    TempDir dir;
    // Mixes both line endings and leaves the last line without one. A carriage return kept as part
    // of the value would make "0" fail as an integer, just as "1x" does in the bad-line cases.
    WriteText(dir / "preferences.txt",
              "# written by hand\r\n\r\nAUDIO_STATE_MUSIC=0\r\nAUDIO_STATE_SFX=-7\n\nx=1");
    LogCapture log;
    PreferencesStore prefs(dir.Path());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
    EXPECT_EQ(prefs.GetInt("AUDIO_STATE_MUSIC", 1), 0);
    EXPECT_EQ(prefs.GetInt("AUDIO_STATE_SFX", 1), -7);
    EXPECT_EQ(prefs.GetInt("x", 0), 1);
}
