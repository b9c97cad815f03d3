// What the real nilo does when its progress cannot be kept as asked: another copy holds the data
// folder, the folder cannot be written, or a file it writes is something other than a file.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/data_folder_lock.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Nilo(const std::string& arguments) {
    return std::string("NILO_ASSETS='") + NILO_SOURCE_DIR + "/assets' timeout 60 '" + NILO_EXE + "' --headless " +
           arguments;
}

// The last line a command wrote on stderr (stdout is dropped).
std::string LastErrorLine(const testsupport::CommandResult& r) {
    return r.LastLine();
}

TEST(TwoCopies, TheSecondOnOneDataFolderIsRefusedInOneLineAndWritesNothing) {
    testsupport::TempDir data;
    // This test process stands for the first copy of the game.
    auto first = engine::DataFolderLock::Acquire(data.Path());
    ASSERT_EQ(first.status, engine::DataFolderLock::Status::Held) << first.reason;
    const auto r = testsupport::RunCommand(Nilo("--scene 'Level 1' --autoplay --data-dir '" + data.Path() +
                                                "' 2>&1 >/dev/null"));
    EXPECT_EQ(r.exitCode, 4) << r.output;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
    EXPECT_NE(r.output.find("nilo: the data folder '" + data.Path() + "' is in use by another copy of the game"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(data.Names(), std::vector<std::string>{"nilo.lock"});

    first.lock.reset();
    const auto after = testsupport::RunCommand(Nilo("--scene 'Level 1' --frames 5 --data-dir '" + data.Path() +
                                                    "' 2>&1 >/dev/null"));
    EXPECT_EQ(after.exitCode, 0) << after.output;
    EXPECT_TRUE(fs::exists(data / "levelsData"));
}

// Each way a data folder can refuse the first save: the run is played and its result line printed,
// then it ends with status 3 and one line saying that progress was not saved, and why.
TEST(FailedSave, EndsTheRunWithStatusThreeAfterItsResultLine) {
    testsupport::TempDir dir;
    dir.Write("plain-file", "x");
    fs::create_symlink(dir / "loop-b", dir / "loop-a");
    fs::create_symlink(dir / "loop-a", dir / "loop-b");
    fs::create_directories(dir / "entry-folder" / "levelsData");
    fs::create_directories(dir / "entry-fifo");
    ASSERT_EQ(::mkfifo((dir / "entry-fifo" / "levelsData").c_str(), 0644), 0);
    const struct {
        const char* label;
        std::string dataDir;
        const char* reason;
    } cases[] = {
        {"the folder is a file", dir.File("plain-file"), "cannot save saved entry \"levelsData\""},
        {"the folder is a device", "/dev/null", "cannot save saved entry \"levelsData\""},
        {"a symbolic link loop", dir.File("loop-a"), "cannot save saved entry \"levelsData\""},
        {"the entry is a folder", dir.File("entry-folder"), "is a folder, not a file"},
        {"the entry is a FIFO", dir.File("entry-fifo"), "is a FIFO, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto out = testsupport::RunCommand(Nilo("--scene 'Level 1' --frames 5 --data-dir '" + c.dataDir +
                                                      "' 2>/dev/null"));
        EXPECT_EQ(out.exitCode, 3);
        EXPECT_NE(out.LastLine().find("\"scene\":\"Level 1\""), std::string::npos) << out.output;
        const auto err = testsupport::RunCommand(Nilo("--scene 'Level 1' --frames 5 --data-dir '" + c.dataDir +
                                                      "' 2>&1 >/dev/null"));
        const std::string last = LastErrorLine(err);
        EXPECT_EQ(last.rfind("nilo: progress was not saved: ", 0), 0u) << err.output;
        EXPECT_NE(last.find(c.reason), std::string::npos) << last;
    }
    EXPECT_TRUE(fs::is_fifo(dir / "entry-fifo" / "levelsData"));
    EXPECT_TRUE(fs::is_directory(dir / "entry-folder" / "levelsData"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A node of each kind that is not a file: --screenshot and --audio-out refuse it in one line and
// leave it as it was.
TEST(OutputFiles, AreNeverWrittenOverSomethingThatIsNotAFile) {
    testsupport::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
    fs::create_directory(dir / "folder");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", dir.File("socket").c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // A device node of our own (the null device's numbers): only root may make one.
    const bool device = ::mknod(dir.File("device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    std::vector<std::string> nodes = {"fifo", "folder", "socket"};
    if (device) nodes.push_back("device");
    for (const std::string& node : nodes) {
        for (const std::string option : {"--screenshot", "--audio-out"}) {
            SCOPED_TRACE(option + " " + node);
            const fs::file_status before = fs::symlink_status(dir / node);
            const auto r = testsupport::RunCommand(Nilo("--scene 'Level 1' --frames 3 --data-dir '" + dir.File("data") +
                                                        "' " + option + " '" + dir.File(node) + "' 2>&1 >/dev/null"));
            EXPECT_EQ(r.exitCode, 2) << r.output;
            EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
            EXPECT_NE(r.output.find(dir.File(node) + "' is a"), std::string::npos) << r.output;
            EXPECT_EQ(fs::symlink_status(dir / node).type(), before.type());
        }
    }
    ::close(sock);
}

}  // namespace
