#include "engine/storage/preferences_store.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/storage/checked_file.h"
#include "engine/storage/durable_file.h"
#include "engine/storage/save_failures.h"

namespace engine {

namespace {

using Values = std::map<std::string, std::int32_t, std::less<>>;

constexpr std::string_view kHeader = "# Nilo preferences: one KEY=VALUE a line, VALUE a 32-bit integer.";

// Blank lines and '#' comments, otherwise KEY=VALUE with a valid key and a decimal 32-bit value.
// A person may edit the file, so one bad line costs only that line: it is skipped and named in
// `skipped`, every other key is kept (the first of a repeated key wins).
Values Parse(const std::vector<std::uint8_t>& bytes, std::vector<std::string>& skipped) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // editors that mark UTF-8
    Values values;
    std::size_t lineNo = 0;
    auto skip = [&](std::string_view reason) { skipped.push_back("line " + std::to_string(lineNo) + " (" + std::string(reason) + ")"); };
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            skip("no '=' between key and value");
            continue;
        }
        const std::string_view key = line.substr(0, eq);
        const std::string_view number = line.substr(eq + 1);
        if (!PreferencesStore::IsValidKey(key)) {
            skip("the key is not a valid preference key");
            continue;
        }
        std::int32_t value = 0;
        const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (number.empty() || ec != std::errc() || ptr != number.data() + number.size()) {
            skip("the value is not a 32-bit integer");
            continue;
        }
        if (!values.emplace(std::string(key), value).second) skip("the key appears twice");
    }
    return values;
}

// "line 2 (...), line 5 (...)", at most a few of them.
std::string ListSkipped(const std::vector<std::string>& skipped) {
    constexpr std::size_t kShown = 3;
    std::string text;
    for (std::size_t i = 0; i < skipped.size() && i < kShown; ++i) text += (i ? ", " : "") + skipped[i];
    if (skipped.size() > kShown) text += " and " + std::to_string(skipped.size() - kShown) + " more";
    return text;
}

std::vector<std::uint8_t> Format(const Values& values) {
    std::string text(kHeader);
    text.push_back('\n');
    for (const auto& [key, value] : values) text += key + "=" + std::to_string(value) + "\n";
    return {text.begin(), text.end()};
}

}  // namespace

PreferencesStore::PreferencesStore(std::filesystem::path folder) : folder_(std::move(folder)) {
    const std::filesystem::path file = FilePath();
    std::string error;
    FileReadStatus status = FileReadStatus::Ok;
    auto bytes = ReadWholeFile(file, &error, &status);
    std::filesystem::path readFrom = file;
    if (status == FileReadStatus::TooLarge) {
        // Not a file this store wrote: kept aside for a person, like any damaged stored file.
        std::string moveError;
        auto moved = MoveAside(file, &moveError);
        Log::Warning("the preferences file " + error + (moved ? "; kept it as '" + moved->string() + "'" : "; " + moveError));
        status = FileReadStatus::Missing;
    }
    if (status == FileReadStatus::Missing) {
        // A crash never leaves the file missing, but a person may have removed it by hand.
        readFrom = PreviousCopyPath(file);
        bytes = ReadWholeFile(readFrom, &error, &status);
        if (bytes) Log::Warning("the preferences file is missing; read its previous copy '" + readFrom.string() + "'");
    }
    if (status == FileReadStatus::NotRegular || status == FileReadStatus::Failed) {
        // Not damage: the file is left as it is, and writes are refused until it can be read.
        Log::Warning("cannot read the preferences file (" + error + "); left it as it is, using the defaults");
        return;
    }
    if (!bytes) return;
    std::vector<std::string> skipped;
    values_ = Parse(*bytes, skipped);
    if (!skipped.empty())
        Log::Warning("the preferences file '" + readFrom.string() + "': skipped " + ListSkipped(skipped) +
                     "; kept the other keys");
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
    // Whatever a person wrote into the file, skipped lines too, is kept as the previous copy.
    auto anyText = [](const std::vector<std::uint8_t>&) -> std::optional<std::string> { return std::nullopt; };
    std::optional<std::string> unreadable;
    auto current = ReadCheckedFile(FilePath(), "the preferences file", anyText, Fallback::None, &unreadable);
    if (unreadable) {
        Log::Error("cannot save the preferences: " + *unreadable + "; left it as it is");
        NoteSaveFailure(folder_, "cannot save the preferences: " + *unreadable);
        return false;
    }
    FileResult r = WriteFileDurably(FilePath(), Format(values), current ? &*current : nullptr);
    if (!r.ok) {
        Log::Error("cannot save the preferences: " + r.error);
        NoteSaveFailure(folder_, "cannot save the preferences: " + r.error);
    }
    return r.ok;
}

}  // namespace engine
