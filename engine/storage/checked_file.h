#pragma once
// Reading a stored file that may be damaged: a file that fails its check is moved aside (kept for a
// person to look at), reported once in the log, and the copy from before the last save is used
// in its place when that one is good.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Returns why the content is unusable, or nullopt when it is good.
using ContentCheck = std::function<std::optional<std::string>(const std::vector<std::uint8_t>&)>;

enum class Fallback { None, ToPreviousCopy };

// The good content of `path`, or nullopt when it is missing or damaged (and, with
// Fallback::ToPreviousCopy, the previous copy is missing or damaged too). A good previous copy is
// written back as the file, so the next read finds it there. `what` names the file in messages,
// for instance: saved entry "levelsData".
//
// Only a regular file whose content fails the check (or that is larger than any stored file) is
// damage. Something else at the path (a folder, a FIFO, a file we may not read) is not ours to
// move: it is left exactly where it is, and the previous copy is read in its place but never
// written over it. With `unreadable` given, such a path is not logged but reported there, so that
// a writer can refuse to replace what it could not read.
std::optional<std::vector<std::uint8_t>> ReadCheckedFile(const std::filesystem::path& path,
                                                         std::string_view what, const ContentCheck& check,
                                                         Fallback fallback,
                                                         std::optional<std::string>* unreadable = nullptr);

}  // namespace engine
