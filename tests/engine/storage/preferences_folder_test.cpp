// Preferences moving from the data folder, where earlier versions kept them, to the config folder:
// once, and never lost. Real files in a temporary folder.
#include "engine/storage/preferences_folder.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/durable_file.h"
#include "engine/storage/preferences_service.h"
#include "engine/storage/preferences_store.h"
#include "storage_files.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferencesFolder;
using storage_test::WriteText;
using testsupport::TempDir;

// The two texts differ in AUDIO_STATE_MUSIC, and only this one has WINDOW_WIDTH, so a comparison
// shows which file ended up where.
const std::string kOld = "# Nilo preferences\nAUDIO_STATE_MUSIC=0\nWINDOW_WIDTH=1600\n";
const std::string kOlder = "# Nilo preferences\nAUDIO_STATE_MUSIC=1\n";

std::string Text(const fs::path& p) {
    auto b = storage_test::ReadBytes(p);
    return {b.begin(), b.end()};
}

// root has to stay the first member, because the paths below are initialised from it in
// declaration order. Only the data folder is created; the config folder is left missing, so a move
// has to make it.
struct Folders {
    TempDir root;
    fs::path data = root / "share/nilo";
    fs::path config = root / "config/nilo";
    fs::path oldFile = data / "preferences.txt";
    fs::path newFile = config / "preferences.txt";
    Folders() {
        fs::create_directories(data);
    }
};

}  // namespace

TEST(PreferencesFolder, AFileOnlyInTheOldPlaceIsMovedOnceWithItsPreviousCopy) {
    Folders f;
    WriteText(f.oldFile, kOld);
    WriteText(engine::PreviousCopyPath(f.oldFile), kOlder);
    LogCapture log;
    EXPECT_EQ(PreferencesFolder(f.config, f.data), f.config);
    EXPECT_EQ(Text(f.newFile), kOld);
    EXPECT_EQ(Text(engine::PreviousCopyPath(f.newFile)), kOlder);
    EXPECT_FALSE(fs::exists(f.oldFile));
    EXPECT_FALSE(fs::exists(engine::PreviousCopyPath(f.oldFile)));
    EXPECT_TRUE(log.Contains("moved the preferences from '" + f.oldFile.string() + "'")) << log.Text();
    // Opening a store on the new folder shows that the moved file is found and parsed there; the
    // fallback 0 could not pass for 1600.
    EXPECT_EQ(engine::PreferencesStore(f.config).GetInt("WINDOW_WIDTH", 0), 1600);

    // Once: a file that turns up in the old place later (an older copy of the game) is left alone.
    WriteText(f.oldFile, kOlder);
    EXPECT_EQ(PreferencesFolder(f.config, f.data), f.config);
    EXPECT_EQ(Text(f.newFile), kOld);
    EXPECT_EQ(Text(f.oldFile), kOlder);
}

TEST(PreferencesFolder, NothingMovesWhenThereIsNothingToMoveOrNowhereElseToMoveIt) {
    struct Case {
        const char* what;
        bool inOld, inNew, sameFolder;
    } cases[] = {
        {"both places have one: the config folder's is the one", true, true, false},
        {"neither has one", false, false, false},
        {"--data-dir: one folder for both", true, false, true},
    };
    // Each case gets fresh folders, so no file is carried over from the one before.
    for (const auto& c : cases) {
        Folders f;
        // For a shared folder the same path is passed as both arguments, and f.config stays out of
        // the case.
        const fs::path config = c.sameFolder ? f.data : f.config;
        if (c.inOld) WriteText(f.oldFile, kOld);
        if (c.inNew) {
            fs::create_directories(f.config);
            // Given a different text from the old file, so that overwriting it would show.
            WriteText(f.newFile, kOlder);
        }
        EXPECT_EQ(PreferencesFolder(config, f.data), config) << c.what;
        EXPECT_EQ(fs::exists(f.oldFile), c.inOld) << c.what;
        if (c.inOld) {
            EXPECT_EQ(Text(f.oldFile), kOld) << c.what;
        }
        if (!c.sameFolder) {
            EXPECT_EQ(fs::exists(f.newFile), c.inNew) << c.what;
        }
        if (c.inNew) {
            EXPECT_EQ(Text(f.newFile), kOlder) << c.what;
        }
    }
}

TEST(PreferencesFolder, AMoveThatCannotBeDoneKeepsTheOldPlaceInUse) {
    Folders f;
    WriteText(f.oldFile, kOld);
    // The config folder's parent is a file: the folder cannot be made.
    WriteText(f.root / "config", "not a folder");
    LogCapture log;
    // The answer is the folder to go on using, so after a failed move it has to be the one that
    // still holds the file.
    EXPECT_EQ(PreferencesFolder(f.config, f.data), f.data);
    EXPECT_EQ(Text(f.oldFile), kOld);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Text();
    EXPECT_TRUE(log.Contains("could not move the preferences to '" + f.config.string() + "'")) << log.Text();
    EXPECT_TRUE(log.Contains("kept using them in '" + f.data.string() + "'")) << log.Text();
}

TEST(PreferencesFolder, TheGameReadsAndWritesItsPreferencesInTheConfigFolder) {
    Folders f;
    WriteText(f.oldFile, kOld);
    // Both variables have to be set before the engine is built, so that it finds its folders under
    // the temporary root. The share/nilo and config/nilo paths in Folders match what the engine
    // derives from them.
    testsupport::ScopedEnv data("XDG_DATA_HOME", (f.root / "share").c_str());
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", (f.root / "config").c_str());
    {
        // The inner block ends the engine before the files are checked.
        engine::Engine game;
        engine::PreferencesStore& prefs = engine::PreferencesService::Of(game);
        // The fallback 1 is the opposite of the stored 0, so a value that was not carried over
        // fails here.
        EXPECT_EQ(prefs.GetInt("AUDIO_STATE_MUSIC", 1), 0) << "the old file's values come along";
        ASSERT_TRUE(prefs.SetInt("AUDIO_STATE_SFX", 0));
    }
    EXPECT_FALSE(fs::exists(f.oldFile));
    // Read through a new store, so the 0 comes from the file and not from the engine's memory.
    EXPECT_EQ(engine::PreferencesStore(f.config).GetInt("AUDIO_STATE_SFX", 1), 0);

    // A run given its own folder keeps its preferences there and leaves the player's alone.
    TempDir own;
    engine::EngineOptions options;
    // The XDG variables are still set here, so this also shows that dataDir takes precedence over
    // them for preferences.
    options.dataDir = own.Path();
    {
        engine::Engine run(options);
        ASSERT_TRUE(engine::PreferencesService::Of(run).SetInt("AUDIO_STATE_MUSIC", 1));
    }
    EXPECT_TRUE(fs::exists(own / "preferences.txt"));
    // The second run stored 1 under this key and the fallback is 1 as well, so a 0 can only be the
    // value left in the player's file.
    EXPECT_EQ(engine::PreferencesStore(f.config).GetInt("AUDIO_STATE_MUSIC", 1), 0);
}
