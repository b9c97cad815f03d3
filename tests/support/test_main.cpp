#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_dir.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A test that starts the game without a data folder of its own, or runs nilo without --data-dir,
    // must not reach the player's folder, nor meet another test there (one game per data folder).
    const testsupport::TempDir home;
    ::setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
    return RUN_ALL_TESTS();
}
