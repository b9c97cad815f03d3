/*
 * Checks that a window placement survives a restart by way of the preferences in a folder. Each
 * test has its own temporary folder, and a restart is played by opening a second store on the same
 * folder. What reaches the disk is judged from the files themselves.
 */
#include "engine/runtime/window_memory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/storage/preferences_store.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

// A missing file and an empty one both give an empty string.
std::string FileText(const std::filesystem::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

TEST(WindowMemory, ThePlacementComesBackAtTheNextStartBesideOtherPreferences) {
    testsupport::TempDir folder;
    {
        PreferencesStore first(folder.Path());
        EXPECT_FALSE(LoadWindowPlacement(first).has_value()) << "a first start has nothing kept";
        ASSERT_TRUE(first.SetInt("AUDIO_STATE_MUSIC", 0));
        // The negative x must survive too, as a screen may lie left of the origin.
        ASSERT_TRUE(SaveWindowPlacement(first, {-1200, 40, 1104, 621, true, true}));
    }
    PreferencesStore next(folder.Path());
    const auto placement = LoadWindowPlacement(next);
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(*placement, (WindowPlacement{-1200, 40, 1104, 621, true, true}));
    // The fallback is 1, so a 0 can only be the stored value.
    EXPECT_EQ(next.GetInt("AUDIO_STATE_MUSIC", 1), 0) << "the other preferences stay";
}

TEST(WindowMemory, HalfAPositionIsNoPositionAndAnUnchangedPlacementWritesNothing) {
    testsupport::TempDir folder;
    { std::ofstream(folder / "preferences.txt") << "WINDOW_WIDTH=1280\nWINDOW_HEIGHT=720\nWINDOW_X=50\n"; }
    PreferencesStore store(folder.Path());
    const auto placement = LoadWindowPlacement(store);
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(*placement, (WindowPlacement{0, 0, 1280, 720, false, false}));

    ASSERT_TRUE(SaveWindowPlacement(store, {50, 60, 1280, 720, true, false}));
    const std::string written = FileText(store.FilePath());
    // With the earlier copy removed, its return would betray a rewrite that the equal text alone
    // cannot show.
    std::filesystem::remove(folder / "preferences.txt.prev");
    ASSERT_TRUE(SaveWindowPlacement(store, {50, 60, 1280, 720, true, false}));
    EXPECT_EQ(FileText(store.FilePath()), written);
    EXPECT_FALSE(std::filesystem::exists(folder / "preferences.txt.prev"))
        << "the same placement again rewrote the file";
}

}  // namespace
}  // namespace engine
