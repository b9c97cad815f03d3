#pragma once
// Where the preferences are read and written. They belong in the config folder; earlier versions of
// the game kept them in the data folder, beside the saves. A file found only in the old place is
// moved over once, and never lost on the way: it is written durably in the new place before the old
// one is removed, and if that cannot be done the old place stays in use.
#include <filesystem>

namespace engine {

// The folder to open the preferences store in: configFolder, after moving preferences.txt (and its
// previous copy) from oldFolder when configFolder has none yet; oldFolder when such a move failed
// (one warning in the log says why). The same folder for both: nothing to move.
std::filesystem::path PreferencesFolder(const std::filesystem::path& configFolder,
                                        const std::filesystem::path& oldFolder);

}  // namespace engine
