// Where the stores live by default, and the override that --data-dir sets.
#include "engine/core/engine.h"
#include "engine/core/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(DataFolder, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/srv/xdg", "/home/p", "/srv/xdg/nilo"},
        {nullptr, "/home/p", "/home/p/.local/share/nilo"},
        {"", "/home/p", "/home/p/.local/share/nilo"},
        {"relative/dir", "/home/p", "/home/p/.local/share/nilo"},  // relative values are ignored
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(engine::DefaultDataFolder(), std::filesystem::path(c.expected))
            << (c.xdg ? c.xdg : "(unset)");
    }
    // No HOME at all: the account's home directory, never an empty path.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    const auto folder = engine::DefaultDataFolder();
    EXPECT_TRUE(folder.is_absolute()) << folder;
    EXPECT_EQ(folder.filename(), "nilo");
}

TEST(DataFolder, AnEngineUsesTheFolderOfItsOptionsElseTheDefault) {
    ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
    EXPECT_EQ(engine::Engine().DataFolder(), std::filesystem::path("/srv/xdg/nilo"));
    engine::EngineOptions options;
    options.dataDir = "/tmp/run-42";
    EXPECT_EQ(engine::Engine(options).DataFolder(), std::filesystem::path("/tmp/run-42"));
}
