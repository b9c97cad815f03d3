#pragma once
// Reading a whole file that anyone may have put at a path: only a regular file is read, and only up
// to a size bound. A FIFO, a device or a folder is refused at once (opening never waits for a
// writer), so a path given by a user can neither block the game nor fill its memory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// No asset of ours (scene, template, art, sound, input script) comes near this; anything larger is
// refused before it is read.
inline constexpr std::uintmax_t kMaxAssetFileSize = 32u * 1024 * 1024;

enum class FileReadStatus {
    Ok,
    Missing,     // nothing at the path
    NotRegular,  // a folder, FIFO, device or socket
    TooLarge,    // a regular file beyond the bound
    Failed,      // permission denied, an I/O error
};

// Reads the whole file into `out`. On anything but Ok, `error` is one line naming the file and why.
FileReadStatus ReadRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& out,
                               std::string& error);
FileReadStatus ReadRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                               std::vector<std::uint8_t>& out, std::string& error);

// Why a writer may not put a file at `path`, or nullopt when it may: the path names a regular file
// (directly or through symbolic links) or nothing at all. A folder, FIFO, device or socket there, or
// a link to nothing or through a loop, is never written over: it is somebody else's.
std::optional<std::string> RefusedWriteTarget(const std::filesystem::path& path);

// A size in words a person reads ("16 MiB", "912 bytes").
std::string DescribeSize(std::uintmax_t bytes);

}  // namespace engine
