// One game per data folder: a second process is refused the folder while the first holds it, the
// engines of one process share it, and two writers of one entry never meet in a temporary file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/storage/data_folder_lock.h"
#include "engine/storage/durable_file.h"
#include "engine/storage/saved_game_store.h"
#include "sample_records.h"
#include "storage_files.h"
#include "support/temp_dir.h"

namespace {

using engine::DataFolderLock;

// Whether another program (util-linux flock, which takes the same kind of lock) finds the folder
// held: a forked copy of this process would share its open lock file.
bool HeldForOthers(const std::filesystem::path& folder) {
    const std::string command =
        "flock -n -E 7 '" + (folder / DataFolderLock::kFileName).string() + "' true 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 7;
}

TEST(DataFolderLock, IsHeldByOneProcessAtATimeAndSharedWithinIt) {
    testsupport::TempDir dir;
    const std::filesystem::path folder = dir / "data";
    {
        DataFolderLock::Result first = DataFolderLock::Acquire(folder);
        ASSERT_EQ(first.status, DataFolderLock::Status::Held) << first.reason;
        // A second engine of this process (tests, benchmarks) shares the lock, by any spelling.
        DataFolderLock::Result again = DataFolderLock::Acquire(dir.Path() + "/./data/");
        EXPECT_EQ(again.status, DataFolderLock::Status::Held) << again.reason;
        EXPECT_EQ(again.lock, first.lock);
        EXPECT_TRUE(HeldForOthers(folder));
        // Until the last holder lets go.
        first.lock.reset();
        EXPECT_TRUE(HeldForOthers(folder));
    }
    EXPECT_FALSE(HeldForOthers(folder));
}

TEST(DataFolderLock, WhileAnotherProcessHoldsItTheRefusalNamesThatProcess) {
    testsupport::TempDir dir;
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();  // before this process holds anything
    if (child == 0) {
        auto held = DataFolderLock::Acquire(dir.Path());
        const char ok = held.status == DataFolderLock::Status::Held ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        char c;
        (void)!read(done[0], &c, 1);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    const auto refused = DataFolderLock::Acquire(dir.Path());
    EXPECT_EQ(refused.status, DataFolderLock::Status::InUse);
    EXPECT_FALSE(refused.lock);
    EXPECT_EQ(refused.reason, "the data folder '" + dir.Path() + "' is in use by another copy of the game (process " +
                                  std::to_string(child) + "); close it first, or give this one its own --data-dir");
    (void)!write(done[1], "x", 1);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(DataFolderLock::Acquire(dir.Path()).status, DataFolderLock::Status::Held);
}

TEST(DataFolderLock, TakingItClearsWhatCrashedWritersLeftAndNothingElse) {
    testsupport::TempDir dir;
    dir.Write("levelsData.tmp-a1B2c3", "half a save");
    dir.Write("levelsData", "kept");
    dir.Write("notes.tmp-1", "not ours: wrong length");
    std::filesystem::create_directory(dir / "folder.tmp-abcdef");
    auto held = DataFolderLock::Acquire(dir.Path());
    ASSERT_EQ(held.status, DataFolderLock::Status::Held) << held.reason;
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder.tmp-abcdef", "levelsData", "nilo.lock", "notes.tmp-1"}));
}

TEST(DataFolderLock, AFolderThatCannotBeMadeOrAFifoInThePlaceOfTheFileIsNoLock) {
    testsupport::TempDir dir;
    dir.Write("file", "x");
    auto onFile = DataFolderLock::Acquire(dir / "file");
    EXPECT_EQ(onFile.status, DataFolderLock::Status::Unavailable);
    EXPECT_NE(onFile.reason.find("cannot make the data folder"), std::string::npos) << onFile.reason;

    std::filesystem::create_directory(dir / "fifo");
    ASSERT_EQ(::mkfifo((dir / "fifo" / DataFolderLock::kFileName).c_str(), 0644), 0);
    auto onFifo = DataFolderLock::Acquire(dir / "fifo");  // neither waits nor locks
    EXPECT_EQ(onFifo.status, DataFolderLock::Status::Unavailable);
    EXPECT_NE(onFifo.reason.find("is not a file"), std::string::npos) << onFifo.reason;
}

// Two processes saving one entry at once (as two copies of the game did before the lock, or the
// game and nilo-save): each write has a temporary file of its own, so every save succeeds and the
// entry always reads as one of them.
TEST(DurableWrite, TwoWritersOfOneEntryNeverShareATemporaryFile) {
    testsupport::TempDir dir;
    constexpr int kSaves = 150;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        if (children[c] == 0) {
            engine::SavedGameStore store(dir.Path());
            int failed = 0;
            for (int i = 0; i < kSaves; ++i)
                failed += !storage_test::SaveBooks(store, "levelsData", {{3 + c, true, false, i, 10, 0, 0}});
            _exit(failed == 0 ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    engine::SavedGameStore store(dir.Path());
    EXPECT_TRUE(storage_test::LoadBooks(store, "levelsData"));
    EXPECT_TRUE(dir.Names("levelsData.tmp").empty());
}

}  // namespace
