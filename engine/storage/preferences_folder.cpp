#include "engine/storage/preferences_folder.h"

#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/durable_file.h"
#include "engine/storage/preferences_store.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Copies one file durably; the old one is removed only once the copy is safely on disk.
bool CopyOver(const fs::path& from, const fs::path& to, std::string& error) {
    auto bytes = ReadWholeFile(from, &error);
    if (!bytes) return false;
    FileResult written = WriteFileDurably(to, *bytes);
    if (!written.ok) {
        error = written.error;
        return false;
    }
    return true;
}

}  // namespace

fs::path PreferencesFolder(const fs::path& configFolder, const fs::path& oldFolder) {
    std::error_code ec;
    if (configFolder == oldFolder || fs::equivalent(configFolder, oldFolder, ec)) return configFolder;
    const std::string name(PreferencesStore::kFileName);
    const fs::path oldFile = oldFolder / name;
    const fs::path newFile = configFolder / name;
    // Already moved, or made new here: the config folder's file is the one, whatever else remains.
    if (Exists(newFile) || Exists(PreviousCopyPath(newFile)) || !Exists(oldFile)) return configFolder;

    std::string error;
    if (!CopyOver(oldFile, newFile, error)) {
        Log::Warning("could not move the preferences to '" + configFolder.string() + "' (" + error +
                     "); kept using them in '" + oldFolder.string() + "'");
        return oldFolder;
    }
    // The previous copy is a fallback only: a failure to carry it over costs nothing that matters.
    if (Exists(PreviousCopyPath(oldFile)) && CopyOver(PreviousCopyPath(oldFile), PreviousCopyPath(newFile), error))
        fs::remove(PreviousCopyPath(oldFile), ec);
    fs::remove(oldFile, ec);
    Log::Info("moved the preferences from '" + oldFile.string() + "' to '" + newFile.string() + "'");
    return configFolder;
}

}  // namespace engine
