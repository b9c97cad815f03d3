#pragma once
// File operations that never leave a half-written file where a good one stood.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/file_read.h"

namespace engine {

// Files larger than this are not ours: they are rejected before being read into memory, and the
// stores refuse to write anything larger, so whatever they write they can read again.
inline constexpr std::uintmax_t kMaxStoredFileSize = 16u * 1024 * 1024;

struct FileResult {
    bool ok = true;
    std::string error;  // one line naming the file and the reason
};

// Reads a whole regular file of at most kMaxStoredFileSize (never waiting on a FIFO). nullopt with
// `error` set when it is missing, not a regular file, unreadable or too large; `status` tells which.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path, std::string* error,
                                                       FileReadStatus* status = nullptr);

// Where the copy before the last save is kept ("NAME.prev" beside the file).
std::filesystem::path PreviousCopyPath(const std::filesystem::path& path);

// Replaces `path` with `bytes` so that, whenever the process or machine stops, the file holds either
// its old or its new content: the bytes go to a temporary file of a unique name in the same folder
// ("NAME.tmp-XXXXXX"), which is flushed to disk and renamed over the target, and then the folder is
// flushed. With `keepAsPrevious`, those bytes (the caller's checked copy of the old content) first
// become PreviousCopyPath(path) the same way: a real copy, so damage to one file never reaches the
// other. Creates the folder when it is missing. Only a regular file or a new name is replaced: a
// folder, FIFO, device or socket at the path is refused (RefusedWriteTarget) and left as it is.
//
// With `companion` (a small file that describes the new content, such as an entry's digest), that
// file is replaced the same way after the previous copy and before `path` itself.
struct CompanionFile {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
};
FileResult WriteFileDurably(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                            const std::vector<std::uint8_t>* keepAsPrevious = nullptr,
                            const CompanionFile* companion = nullptr);

// The temporary files of writes that a crash interrupted ("NAME.tmp-XXXXXX"): only the holder of
// the data folder's lock may remove them, since another writer's may be in flight.
inline constexpr const char* kTemporarySuffix = ".tmp-";
bool IsLeftoverTemporaryFile(const std::filesystem::path& path);
void RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder);

// Renames a file that could not be used to "NAME.damaged-YYYYMMDD-HHMMSS" (with a counter when
// that exists): it is kept for a person to look at, never deleted. Returns the new path, or
// nullopt with `error` set.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string* error);

}  // namespace engine
