/*
 * Loads and saves named entries as files in one folder, with a name check ahead of any path being
 * built. A load reads the file through a content check that decodes it and compares its digest,
 * falls back to the previous copy, then decodes the accepted bytes; the typed loads unwrap that
 * result. A save encodes in memory, tests the size and hands the bytes to WriteSavedEntryFile,
 * which judges the entry on disk before replacing it. Failures come back as empty or false
 * results.
 */
#include "engine/storage/saved_game_store.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/checked_file.h"
#include "engine/storage/durable_file.h"
#include "engine/storage/entry_digest.h"
#include "engine/storage/save_failures.h"

namespace engine {

namespace {

std::string Label(std::string_view name) {
    return "saved entry \"" + std::string(name) + "\"";
}

// A good entry decodes as the kind asked for and, when it has a digest beside it, matches it.
ContentCheck EntryCheck(const std::filesystem::path& path, nrbf::EntryShape shape) {
    // The digests are read once, when the check is built, and copied into it, so the check keeps
    // them if the digest file is replaced later. A digest that cannot be read costs a warning, not
    // the entry.
    std::string problem;
    std::optional<EntryDigests> digests = EntryDigests::Read(path, &problem);
    if (!problem.empty()) Log::Warning(problem + "; reading " + path.filename().string() + " without it");
    return [shape, digests](const std::vector<std::uint8_t>& bytes) -> std::optional<std::string> {
        // The returned check answers with a problem, so an empty result means good. Decoding comes
        // first: an entry of the wrong kind is reported as such, whatever its digest says.
        nrbf::ReadError error;
        if (!nrbf::Decode(bytes, shape, &error)) return error.ToString();
        if (digests && !digests->Matches(bytes)) return "its content does not match its digest file";
        return std::nullopt;
    };
}

}  // namespace

SavedGameStore::SavedGameStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool SavedGameStore::IsValidEntryName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '-') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool SavedGameStore::CheckName(std::string_view name) const {
    if (IsValidEntryName(name)) return true;
    std::string shown;
    // A refused name can hold anything, so control characters are replaced and the length is cut
    // to keep the log to one line.
    for (char c : name.substr(0, 64)) shown.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
    Log::Error("saved entry name \"" + shown +
               "\" is not allowed: names are 1 to 64 letters, digits, '_' or '-' and cannot start with '-'");
    return false;
}

// For saves alone. CheckName logs by itself because loads use it too.
void SavedGameStore::Fail(const std::string& line) const {
    Log::Error(line);
    NoteSaveFailure(folder_, line);
}

// Asks about the main file only, not its content or its previous copy, so a load can still come
// back empty after a true. File system errors count as "no", and a bad name is not logged.
bool SavedGameStore::Exists(std::string_view name) const {
    if (!IsValidEntryName(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(folder_ / std::string(name), ec);
}

std::optional<nrbf::Entry> SavedGameStore::Load(std::string_view name, nrbf::EntryShape shape) {
    if (!CheckName(name)) return std::nullopt;
    auto bytes =
        ReadCheckedFile(folder_ / std::string(name), Label(name), EntryCheck(folder_ / std::string(name), shape),
                        Fallback::ToPreviousCopy);
    if (!bytes) return std::nullopt;
    // The check has already decoded these bytes but gives back only a verdict, so they are decoded
    // again for the value, with no error to collect.
    return nrbf::Decode(*bytes, shape, nullptr);
}

std::optional<bool> SavedGameStore::LoadBool(std::string_view name) {
    auto e = Load(name, nrbf::EntryShape::Bool());
    if (!e) return std::nullopt;
    // Decode was asked for this kind and fails on others, so std::get finds the right alternative.
    return std::get<bool>(*e);
}

std::optional<std::int32_t> SavedGameStore::LoadInt(std::string_view name) {
    auto e = Load(name, nrbf::EntryShape::Int());
    if (!e) return std::nullopt;
    return std::get<std::int32_t>(*e);
}

std::optional<nrbf::RecordDictionary> SavedGameStore::LoadRecords(std::string_view name,
                                                                 const nrbf::RecordSchema& schema) {
    auto e = Load(name, nrbf::EntryShape::Dictionary(schema));
    if (!e) return std::nullopt;
    return std::get<nrbf::RecordDictionary>(std::move(*e));
}

bool SavedGameStore::Save(std::string_view name, const nrbf::Entry& value) {
    if (!CheckName(name)) return false;
    std::vector<std::uint8_t> bytes;
    try {
        // Encoding finishes before the disk is touched, so an entry that cannot be written leaves
        // the old file alone.
        bytes = nrbf::Encode(value);
    } catch (const std::invalid_argument& e) {
        Fail("cannot save " + Label(name) + ": " + e.what());
        return false;
    }
    // The reader refuses larger files; saving one would lose it at the next start.
    if (bytes.size() > kMaxStoredFileSize) {
        Fail("cannot save " + Label(name) + ": it would take " + std::to_string(bytes.size()) +
                   " bytes, more than the " + DescribeSize(kMaxStoredFileSize) +
                   " a saved entry can hold; the entry on disk is unchanged");
        return false;
    }
    FileResult r = WriteSavedEntryFile(folder_ / std::string(name), bytes, nrbf::ShapeOf(value), Label(name));
    if (!r.ok) {
        Fail("cannot save " + Label(name) + ": " + r.error);
        return false;
    }
    return true;
}

FileResult WriteSavedEntryFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                               nrbf::EntryShape shape, std::string_view what) {
    // Only a good current entry becomes the previous copy; a damaged one is moved aside instead,
    // and the older previous copy stays. Something we cannot read is never written over.
    std::optional<std::string> unreadable;
    // Built before the write, while the digest file still describes the entry now on disk.
    const ContentCheck check = EntryCheck(path, shape);
    auto current = ReadCheckedFile(path, what, check, Fallback::None, &unreadable);
    if (unreadable) return {false, *unreadable + "; left it as it is"};
    // The digest also vouches for the previous copy: the one written now, or the older one that stays.
    std::optional<std::vector<std::uint8_t>> previous = current;
    if (!previous) {
        previous = ReadWholeFile(PreviousCopyPath(path), nullptr);
        // The check returns a problem, so a true result here means the older copy is bad and gets
        // no digest.
        if (previous && check(*previous)) previous.reset();
    }
    const CompanionFile digest{EntryDigests::SidecarPath(path),
                               EntryDigests::Format(bytes, previous ? &*previous : nullptr)};
    // A null third argument tells the writer that there is no good current entry to keep as the
    // previous copy.
    return WriteFileDurably(path, bytes, current ? &*current : nullptr, &digest);
}

}  // namespace engine
