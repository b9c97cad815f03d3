/*
 * Keeps the first failure line and a count for each folder in one process-wide map guarded by a
 * mutex. A separate atomic total can be read without taking that lock. Only noting a failure adds
 * a folder; the queries use find, so asking leaves the map unchanged.
 */
#include "engine/storage/save_failures.h"

#include <atomic>
#include <map>
#include <mutex>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

struct Failures {
    std::string first;
    std::size_t count = 0;
};

std::mutex& FailuresMutex() {
    static std::mutex m;
    return m;
}
std::map<fs::path, Failures>& ByFolder() {
    static std::map<fs::path, Failures> byFolder;
    return byFolder;
}

std::atomic<std::size_t> notedAnywhere{0};

// Gives different spellings one key: in /w, "saves" and "./saves" both become "/w/saves". Symbolic
// links are not resolved.
fs::path KeyOf(const fs::path& folder) {
    std::error_code ec;
    return fs::absolute(folder, ec).lexically_normal();
}

}  // namespace

void NoteSaveFailure(const fs::path& folder, const std::string& line) {
    std::lock_guard<std::mutex> guard(FailuresMutex());
    Failures& f = ByFolder()[KeyOf(folder)];
    if (f.count++ == 0) f.first = line;
    ++notedAnywhere;
}

std::size_t SaveFailuresNotedAnywhere() {
    return notedAnywhere.load();
}

std::optional<std::string> FirstSaveFailure(const fs::path& folder) {
    std::lock_guard<std::mutex> guard(FailuresMutex());
    auto it = ByFolder().find(KeyOf(folder));
    if (it == ByFolder().end()) return std::nullopt;
    return it->second.first;
}

std::size_t SaveFailureCount(const fs::path& folder) {
    std::lock_guard<std::mutex> guard(FailuresMutex());
    auto it = ByFolder().find(KeyOf(folder));
    return it == ByFolder().end() ? 0 : it->second.count;
}

}  // namespace engine
