#pragma once
// The folder where the saved-game and preferences stores keep their files.
#include <filesystem>

namespace engine {

// The per-user data folder: $XDG_DATA_HOME/nilo when that is an absolute path, else
// ~/.local/share/nilo (home from $HOME, else the password database).
std::filesystem::path DefaultDataFolder();

// The folder the stores should use: the override when one is set (--data-dir), else the default.
std::filesystem::path DataFolder();
void SetDataFolderOverride(std::filesystem::path folder);
void ClearDataFolderOverride();

}  // namespace engine
