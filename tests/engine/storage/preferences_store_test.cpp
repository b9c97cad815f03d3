// The preferences store on a real file in a temporary folder.
#include "engine/storage/preferences_store.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.h"
#include "temp_folder.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PreferencesStore;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteText;

namespace {
std::string FileText(const std::filesystem::path& p) {
    auto b = ReadBytes(p);
    return {b.begin(), b.end()};
}
}  // namespace

TEST(PreferencesStore, ValuesPersistAndMissingKeysGiveTheDefault) {
    TempFolder dir;
    {
        PreferencesStore prefs(dir.Path() / "new");
        EXPECT_FALSE(prefs.HasKey("AUDIO_STATE_MUSIC"));
        EXPECT_EQ(prefs.GetInt("AUDIO_STATE_MUSIC", 1), 1);
        ASSERT_TRUE(prefs.SetInt("AUDIO_STATE_MUSIC", 0));
        ASSERT_TRUE(prefs.SetInt("AUDIO_STATE_SFX", 1));
        ASSERT_TRUE(prefs.SetInt("min", std::numeric_limits<std::int32_t>::min()));
        ASSERT_TRUE(prefs.SetInt("max", std::numeric_limits<std::int32_t>::max()));
        EXPECT_EQ(prefs.GetInt("AUDIO_STATE_MUSIC", 1), 0);
    }
    PreferencesStore reopened(dir.Path() / "new");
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
    EXPECT_EQ(PreferencesStore(dir.Path() / "new").GetInt("AUDIO_STATE_MUSIC", 1), 1);
    // The copy from before the last write is kept.
    EXPECT_NE(FileText(dir.Path() / "new" / "preferences.txt.prev").find("AUDIO_STATE_MUSIC=0"),
              std::string::npos);
}

TEST(PreferencesStore, KeysThatCannotBeWrittenBackAreRefused) {
    TempFolder dir;
    PreferencesStore prefs(dir.Path());
    const std::string keys[] = {"", "a b", "a=b", "#comment", "line\nbreak", std::string(257, 'k')};
    for (const std::string& key : keys) {
        LogCapture log;
        EXPECT_FALSE(prefs.SetInt(key, 1)) << key;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << key;
        EXPECT_FALSE(prefs.HasKey(key));
    }
    EXPECT_FALSE(std::filesystem::exists(prefs.FilePath()));
}

// A damaged file is moved aside and reported once; the previous copy, if good, takes its place;
// otherwise every key reads as its default. Writing works afterwards.
TEST(PreferencesStore, DamagedFileIsMovedAsideAndReported) {
    struct Case {
        const char* label;
        std::string text;
        const char* reason;
    } cases[] = {
        {"no equals sign", "AUDIO_STATE_MUSIC 0\n", "line 1: no '='"},
        {"value out of range", "# c\nAUDIO_STATE_MUSIC=4294967296\n",
         "line 2: the value is not a 32-bit integer"},
        {"trailing junk", "AUDIO_STATE_MUSIC=1x\n", "not a 32-bit integer"},
        {"empty value", "AUDIO_STATE_MUSIC=\n", "not a 32-bit integer"},
        {"repeated key", "A=1\nA=2\n", "line 2: the key appears twice"},
        {"binary", std::string("\x00\x01\x02", 3), "line 1"},
    };
    for (const auto& c : cases) {
        for (bool withPrevious : {false, true}) {
            TempFolder dir;
            if (withPrevious) {
                PreferencesStore first(dir.Path());
                ASSERT_TRUE(first.SetInt("AUDIO_STATE_MUSIC", 0));
                ASSERT_TRUE(
                    first.SetInt("AUDIO_STATE_SFX", 0));  // the file with MUSIC=0 only is the previous copy
            }
            WriteText(dir / "preferences.txt", c.text);
            LogCapture log;
            PreferencesStore prefs(dir.Path());
            EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.label;
            EXPECT_TRUE(log.Contains(c.reason)) << c.label << ": " << log.Text();
            EXPECT_EQ(dir.Names("preferences.txt.damaged-").size(), 1u) << c.label;
            EXPECT_EQ(prefs.GetInt("AUDIO_STATE_MUSIC", 1), withPrevious ? 0 : 1) << c.label;
            EXPECT_FALSE(prefs.HasKey("AUDIO_STATE_SFX")) << c.label;
            ASSERT_TRUE(prefs.SetInt("AUDIO_STATE_SFX", 0)) << c.label;
            LogCapture quiet;
            EXPECT_EQ(PreferencesStore(dir.Path()).GetInt("AUDIO_STATE_SFX", 1), 0) << c.label;
            EXPECT_EQ(quiet.Count(LogLevel::Warning), 0) << c.label << ": " << quiet.Text();
        }
    }
}

TEST(PreferencesStore, HandWrittenFileWithCommentsAndBlankLinesReads) {
    TempFolder dir;
    WriteText(dir / "preferences.txt",
              "# written by hand\r\n\r\nAUDIO_STATE_MUSIC=0\r\nAUDIO_STATE_SFX=-7\n\nx=1");
    LogCapture log;
    PreferencesStore prefs(dir.Path());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
    EXPECT_EQ(prefs.GetInt("AUDIO_STATE_MUSIC", 1), 0);
    EXPECT_EQ(prefs.GetInt("AUDIO_STATE_SFX", 1), -7);
    EXPECT_EQ(prefs.GetInt("x", 0), 1);
}
