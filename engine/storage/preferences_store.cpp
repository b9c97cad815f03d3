#include "engine/storage/preferences_store.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/storage/checked_file.h"
#include "engine/storage/durable_file.h"

namespace engine {

namespace {

using Values = std::map<std::string, std::int32_t, std::less<>>;

constexpr std::string_view kHeader = "# Nilo preferences: one KEY=VALUE a line, VALUE a 32-bit integer.";

// Strict, so that a damaged file is noticed rather than half read: blank lines and '#' comments,
// otherwise KEY=VALUE with a valid key, a decimal 32-bit value and no repeated key.
std::optional<std::string> Parse(const std::vector<std::uint8_t>& bytes, Values* out) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    Values values;
    std::size_t lineNo = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::string where = "line " + std::to_string(lineNo);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return where + ": no '=' between key and value";
        const std::string_view key = line.substr(0, eq);
        const std::string_view number = line.substr(eq + 1);
        if (!PreferencesStore::IsValidKey(key)) return where + ": the key is not a valid preference key";
        std::int32_t value = 0;
        const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (number.empty() || ec != std::errc() || ptr != number.data() + number.size())
            return where + ": the value is not a 32-bit integer";
        if (!values.emplace(std::string(key), value).second) return where + ": the key appears twice";
    }
    if (out) *out = std::move(values);
    return std::nullopt;
}

std::vector<std::uint8_t> Format(const Values& values) {
    std::string text(kHeader);
    text.push_back('\n');
    for (const auto& [key, value] : values) text += key + "=" + std::to_string(value) + "\n";
    return {text.begin(), text.end()};
}

}  // namespace

PreferencesStore::PreferencesStore(std::filesystem::path folder) : folder_(std::move(folder)) {
    auto check = [](const std::vector<std::uint8_t>& bytes) { return Parse(bytes, nullptr); };
    if (auto bytes = ReadCheckedFile(FilePath(), "the preferences file", check, Fallback::ToPreviousCopy))
        Parse(*bytes, &values_);
}

bool PreferencesStore::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > 256) return false;
    for (char c : key)
        if (c <= ' ' || c >= 0x7F || c == '=') return false;
    return !key.starts_with('#');
}

bool PreferencesStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::int32_t PreferencesStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool PreferencesStore::SetInt(std::string_view key, std::int32_t value) {
    if (!IsValidKey(key)) {
        Log::Error("preference key \"" + std::string(key.substr(0, 64)) +
                   "\" is not allowed: keys are printable characters without spaces or '='");
        return false;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return true;
    Values next = values_;
    next[std::string(key)] = value;
    if (!Write(next)) return false;
    values_ = std::move(next);
    return true;
}

bool PreferencesStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return true;
    Values next = values_;
    next.erase(std::string(key));
    if (!Write(next)) return false;
    values_ = std::move(next);
    return true;
}

bool PreferencesStore::Write(const Values& values) {
    // The file on disk is what this store last wrote or read, so it is the good previous copy,
    // unless it was removed or damaged since: then the old previous copy stays.
    auto check = [](const std::vector<std::uint8_t>& bytes) { return Parse(bytes, nullptr); };
    auto current = ReadCheckedFile(FilePath(), "the preferences file", check, Fallback::None);
    FileResult r = WriteFileDurably(FilePath(), Format(values), current ? &*current : nullptr);
    if (!r.ok) Log::Error("cannot save the preferences: " + r.error);
    return r.ok;
}

}  // namespace engine
