#pragma once
// The saved-game store: named entries, each a file named after the entry in the data folder,
// holding one value in the .NET binary format (a bool, an int or a dictionary of records whose class
// the caller describes, record_schema.h).
//
// Saves are crash-safe and keep the copy from before them ("NAME.prev"). A damaged entry (corrupt,
// truncated or of another kind than asked for) is moved aside, reported once in the log, and the
// load answers with the previous copy or with "no entry", so the game goes on as for a missing
// entry. Main thread only; one process per data folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/durable_file.h"
#include "engine/storage/saved_entry.h"

namespace engine {

class SavedGameStore {
public:
    explicit SavedGameStore(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return folder_; }

    // Entry names are 1 to 64 letters, digits, '_' or '-' (not starting with '-'), so a name is
    // always a plain file in the folder and never collides with the store's own ".tmp", ".prev"
    // and ".damaged-..." files.
    static bool IsValidEntryName(std::string_view name);

    bool Exists(std::string_view name) const;

    std::optional<nrbf::Entry> Load(std::string_view name, nrbf::EntryShape shape);
    std::optional<bool> LoadBool(std::string_view name);
    std::optional<std::int32_t> LoadInt(std::string_view name);
    std::optional<nrbf::RecordDictionary> LoadRecords(std::string_view name, const nrbf::RecordSchema& schema);

    // False (and one line in the log) when the name is not allowed, the records repeat a key, or
    // the file system refuses; the entry on disk is then unchanged.
    bool Save(std::string_view name, const nrbf::Entry& value);
    bool SaveBool(std::string_view name, bool value) { return Save(name, nrbf::Entry(value)); }
    bool SaveInt(std::string_view name, std::int32_t value) { return Save(name, nrbf::Entry(value)); }
    bool SaveRecords(std::string_view name, const nrbf::RecordDictionary& records) {
        return Save(name, nrbf::Entry(records));
    }

private:
    bool CheckName(std::string_view name) const;
    // Logs a save that did not happen and notes it for the run (save_failures.h).
    void Fail(const std::string& line) const;

    std::filesystem::path folder_;
};

// Writes an entry's bytes to `path` as the store does: a good current entry of `shape` becomes the
// previous copy (a damaged one is moved aside), the digest file is updated in the same durable
// step, and nothing that is not a file is written over. `what` names the entry in messages.
// For nilo-save, which writes entries under any file name.
FileResult WriteSavedEntryFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                               nrbf::EntryShape shape, std::string_view what);

}  // namespace engine
