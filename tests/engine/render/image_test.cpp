// PNG files on disks that fail and at paths that are not files.
#include "engine/render/image.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/temp_dir.h"

namespace engine {
namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Noise does not compress, so the PNG is far larger than the file size limit below.
Image Noise(int w, int h) {
    Image image;
    image.width = w, image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * h * 4);
    std::uint32_t x = 12345;
    for (auto& b : image.rgba) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    return image;
}

// A disk that fills up while the screenshot is written (here: a file size limit, which fails the
// write the same way) is reported, and the screenshot that was there before stays whole.
TEST(SavePng, FullDiskIsReportedAndLeavesTheOldFileWhole) {
    testsupport::TempDir dir;
    const std::string path = dir.File("shot.png");
    std::string error;
    ASSERT_TRUE(SavePng(Noise(8, 8), path, error)) << error;
    const std::string before = Slurp(path);

    std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = SavePng(Noise(256, 256), path, error);
    ::setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(saved);
    EXPECT_NE(error.find("the screenshot was not saved"), std::string::npos) << error;
    EXPECT_EQ(Slurp(path), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"shot.png"}) << "a temporary file was left behind";
}

TEST(LoadImageFile, SomethingOtherThanAFileIsRefusedAtOnce) {
    testsupport::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("fifo.png").c_str(), 0644), 0);
    std::filesystem::create_directory(dir.File("folder.png"));
    Image image;
    std::string error;
    EXPECT_FALSE(LoadImageFile(dir.File("fifo.png"), image, error));
    EXPECT_NE(error.find("is a FIFO, not a file"), std::string::npos) << error;
    EXPECT_FALSE(LoadImageFile(dir.File("folder.png"), image, error));
    EXPECT_NE(error.find("is a folder, not a file"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
