#pragma once
// The preferences store: 32-bit integers by string key, kept in one small text file in the data
// folder ("preferences.txt", one KEY=VALUE a line) that a person can read and edit. Every change is
// written at once, crash-safely, keeping the copy from before it. A bad line is skipped and reported
// once, the other keys kept; a missing file falls back to its previous copy; a file that cannot be
// read is left alone (defaults for this run, and changes are not written over it). Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PreferencesStore {
public:
    static constexpr std::string_view kFileName = "preferences.txt";

    // Reads the file now; a missing file is an empty store.
    explicit PreferencesStore(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path FilePath() const { return folder_ / std::string(kFileName); }

    // Keys are 1 to 256 printable ASCII characters without spaces or '='.
    static bool IsValidKey(std::string_view key);

    bool HasKey(std::string_view key) const;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;

    // False (and one line in the log) for a key that is not allowed or a file that cannot be
    // written; the value is then unchanged, in memory and on disk.
    bool SetInt(std::string_view key, std::int32_t value);
    bool DeleteKey(std::string_view key);

private:
    bool Write(const std::map<std::string, std::int32_t, std::less<>>& values);

    std::filesystem::path folder_;
    std::map<std::string, std::int32_t, std::less<>> values_;
};

}  // namespace engine
