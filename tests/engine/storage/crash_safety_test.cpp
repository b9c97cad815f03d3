// Kills a process that saves in a loop at random moments: after every kill the entry on disk reads
// as the last value whose save had returned or as the one being saved then, never as anything else.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "engine/storage/durable_file.h"
#include "engine/storage/saved_game_store.h"
#include "sample_records.h"
#include "storage_files.h"

using engine::SavedGameStore;
using storage_test::Books;

namespace {

// A realistic entry that carries the loop counter in several places, so a mix of two saves
// cannot pass for either.
Books ProgressAt(std::int32_t counter) {
    Books r;
    for (std::int32_t i = 0; i < 30; ++i)
        r.push_back({3 + i, i <= counter % 30, i < counter % 30, counter, 10, counter + i, counter % 4});
    return r;
}

std::optional<std::int32_t> CounterOf(const std::filesystem::path& file) {
    auto decoded = engine::nrbf::Decode(storage_test::ReadBytes(file), storage_test::kShelf, nullptr);
    if (!decoded) return std::nullopt;
    const Books records = storage_test::BooksOf(*decoded);
    if (records.empty() || records != ProgressAt(records[0].pages)) return std::nullopt;
    return records[0].pages;
}

[[noreturn]] void SaveForever(const std::filesystem::path& folder, std::int32_t from, int ackFd) {
    SavedGameStore store(folder);
    for (std::int32_t counter = from;; ++counter) {
        if (!storage_test::SaveBooks(store, "levelsData", ProgressAt(counter))) _exit(2);
        if (write(ackFd, &counter, sizeof counter) != sizeof counter) _exit(3);
    }
}

}  // namespace

TEST(SavedGameCrashSafety, EntrySurvivesTwoHundredKillsMidSave) {
    testsupport::TempDir dir;
    const auto entry = dir / "levelsData";
    SavedGameStore first(dir.Path());
    ASSERT_TRUE(storage_test::SaveBooks(first, "levelsData", ProgressAt(0)));
    std::int32_t onDisk = 0;
    std::mt19937 rng(20240611);
    int inFlightSeen = 0, leftoverTemp = 0;

    for (int kill = 0; kill < 200; ++kill) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveForever(dir.Path(), onDisk + 1, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: " << status;

        std::int32_t acked = onDisk, value = 0;
        while (read(fds[0], &value, sizeof value) == sizeof value) acked = value;
        close(fds[0]);

        const auto now = CounterOf(entry);
        ASSERT_TRUE(now) << "kill " << kill << ": the entry is neither the old nor the new value";
        ASSERT_TRUE(*now == acked || *now == acked + 1) << "kill " << kill << ": the entry holds " << *now
                                                        << " after the save of " << acked << " returned";
        if (std::filesystem::exists(engine::PreviousCopyPath(entry))) {
            const auto prev = CounterOf(engine::PreviousCopyPath(entry));
            ASSERT_TRUE(prev && *prev <= *now)
                << "kill " << kill << ": the previous copy is not an older good value";
        }
        // The store reads it as it is: its digest file vouches for it whatever the moment of the kill.
        SavedGameStore next(dir.Path());
        ASSERT_EQ(storage_test::LoadBooks(next, "levelsData"), ProgressAt(*now)) << "kill " << kill;
        inFlightSeen += *now == acked + 1;
        leftoverTemp += !dir.Names("levelsData.tmp-").empty();
        engine::RemoveLeftoverTemporaryFiles(dir.Path());  // as the next game's lock on the folder does
        onDisk = *now;
    }
    EXPECT_TRUE(dir.Names("levelsData.damaged").empty());
    // How often a kill fell inside a save, for the reader of the log.
    std::printf("200 kills: %d between a save's rename and its return, %d inside a write; %d saves in all\n",
                inFlightSeen, leftoverTemp, onDisk);
}
