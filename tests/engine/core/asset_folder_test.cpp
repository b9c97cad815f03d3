#include "engine/core/asset_folder.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

// Layouts as they lie on disk: an install, a build tree, both, neither.
struct Layout {
    const char* what;
    std::vector<const char*> catalogues;  // folders (under the root) that hold a Scenes.json
    const char* executable;               // relative to the root
    const char* expected;                 // relative to the root; "" for none
};

TEST(AssetFolder, FoundFromTheExecutablesLocation) {
    const Layout layouts[] = {
        {"installed", {"usr/share/nilo"}, "usr/bin/nilo", "usr/share/nilo"},
        {"build tree", {"build/assets"}, "build/nilo", "build/assets"},
        {"install wins over a stray assets folder",
         {"opt/share/nilo", "opt/bin/assets"},
         "opt/bin/nilo",
         "opt/share/nilo"},
        {"a folder without the catalogue is no asset folder", {}, "usr/bin/nilo", ""},
    };
    for (const Layout& layout : layouts) {
        testsupport::TempDir root;
        for (const char* folder : layout.catalogues) root.Write(std::string(folder) + "/Scenes.json", "{}");
        std::filesystem::create_directories(root.File("usr/share/nilo"));  // empty: must not count
        const auto search = engine::SearchAssetFolder(nullptr, root.File(layout.executable));
        const std::string expected = *layout.expected ? root.File(layout.expected) : "";
        EXPECT_EQ(search.found.string(), expected) << layout.what;
        EXPECT_FALSE(search.fromEnvironment);
    }
}

TEST(AssetFolder, TheOverrideIsTakenAsItStandsAndAWrongOneIsNamed) {
    testsupport::TempDir root;
    root.Write("usr/share/nilo/Scenes.json", "{}");
    root.Write("mine/Scenes.json", "{}");
    const std::string exe = root.File("usr/bin/nilo");

    auto search = engine::SearchAssetFolder(root.File("mine").c_str(), exe);
    EXPECT_EQ(search.found.string(), root.File("mine"));

    // A wrong override is not searched past: the developer asked for that folder.
    search = engine::SearchAssetFolder(root.File("nowhere").c_str(), exe);
    EXPECT_TRUE(search.found.empty());
    const std::string message = engine::DescribeMissingAssets(search);
    EXPECT_NE(message.find("NILO_ASSETS='" + root.File("nowhere") + "'"), std::string::npos) << message;

    // A relative override is the folder under the working folder, named whole, so that asset paths
    // joined under it still point there.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(root.File(""));
    search = engine::SearchAssetFolder("mine", exe);
    std::filesystem::current_path(before);
    ASSERT_TRUE(search.found.is_absolute()) << search.found;
    EXPECT_TRUE(std::filesystem::equivalent(search.found, root.File("mine"))) << search.found;

    // An empty value is no override.
    search = engine::SearchAssetFolder("", exe);
    EXPECT_EQ(search.found.string(), root.File("usr/share/nilo"));
}

TEST(AssetFolder, NothingFoundNamesEveryPlaceLookedIn) {
    testsupport::TempDir root;
    root.Write("src/assets/Scenes.json", "{}");
    const std::string exe = root.File("bin/nilo");
    auto search = engine::SearchAssetFolder(nullptr, exe, root.File("elsewhere"));
    ASSERT_TRUE(search.found.empty());
    const std::string message = engine::DescribeMissingAssets(search);
    for (const char* place : {"share/nilo", "bin/assets", "elsewhere"})
        EXPECT_NE(message.find(place), std::string::npos) << message;
    EXPECT_NE(message.find("set NILO_ASSETS"), std::string::npos) << message;

    // The last resort (a development build's source tree) is used when nothing beside the program is.
    search = engine::SearchAssetFolder(nullptr, exe, root.File("src/assets"));
    EXPECT_EQ(search.found.string(), root.File("src/assets"));
}

}  // namespace
