// Where the stores live by default, and the override that --data-dir sets.
#include "engine/core/engine.h"
#include "engine/core/data_folder.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scoped_env.h"

using testsupport::ScopedEnv;

// Builds each folder with only one environment variable changed, then checks which folder an
// Engine picks. An absolute XDG value gets "nilo" appended; an unset, empty or relative one falls
// back to the usual place under HOME.
TEST(DataFolder, BothFoldersFollowTheBaseDirectoryRules) {
    struct Case {
        const char* variable;
        std::filesystem::path (*folder)();
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"XDG_DATA_HOME", engine::DefaultDataFolder, "/srv/xdg", "/srv/xdg/nilo"},
        {"XDG_DATA_HOME", engine::DefaultDataFolder, nullptr, "/home/p/.local/share/nilo"},
        {"XDG_DATA_HOME", engine::DefaultDataFolder, "", "/home/p/.local/share/nilo"},
        {"XDG_DATA_HOME", engine::DefaultDataFolder, "relative/dir", "/home/p/.local/share/nilo"},  // ignored
        {"XDG_CONFIG_HOME", engine::DefaultConfigFolder, "/srv/cfg", "/srv/cfg/nilo"},
        {"XDG_CONFIG_HOME", engine::DefaultConfigFolder, nullptr, "/home/p/.config/nilo"},
        {"XDG_CONFIG_HOME", engine::DefaultConfigFolder, "", "/home/p/.config/nilo"},
        {"XDG_CONFIG_HOME", engine::DefaultConfigFolder, "relative/dir", "/home/p/.config/nilo"},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg(c.variable, c.xdg);
        // HOME is pinned so that the fallback rows give the same path on every machine and
        // account.
        ScopedEnv home("HOME", "/home/p");
        EXPECT_EQ(c.folder(), std::filesystem::path(c.expected)) << c.variable << "=" << (c.xdg ? c.xdg : "(unset)");
    }
    // No HOME at all: the account's home directory, never an empty path.
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    // The account's home differs between machines, so only the shape of the path can be checked:
    // absolute and ending in "nilo".
    for (const auto& folder : {engine::DefaultDataFolder(), engine::DefaultConfigFolder()}) {
        EXPECT_TRUE(folder.is_absolute()) << folder;
        EXPECT_EQ(folder.filename(), "nilo");
    }
}

// Both variables hold absolute paths here, so a dataDir that was ignored would show up as
// /srv/xdg/nilo or /srv/cfg/nilo.
TEST(DataFolder, AnEngineUsesTheFolderOfItsOptionsForBothElseTheDefaults) {
    ScopedEnv data("XDG_DATA_HOME", "/srv/xdg");
    ScopedEnv config("XDG_CONFIG_HOME", "/srv/cfg");
    EXPECT_EQ(engine::Engine().DataFolder(), std::filesystem::path("/srv/xdg/nilo"));
    EXPECT_EQ(engine::Engine().ConfigFolder(), std::filesystem::path("/srv/cfg/nilo"));
    engine::EngineOptions options;
    options.dataDir = "/tmp/run-42";
    // The folder from the options is used exactly as given: no "nilo" is appended, and data and
    // configuration share it.
    EXPECT_EQ(engine::Engine(options).DataFolder(), std::filesystem::path("/tmp/run-42"));
    EXPECT_EQ(engine::Engine(options).ConfigFolder(), std::filesystem::path("/tmp/run-42"));
}
