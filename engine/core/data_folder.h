#pragma once
// The folder where the saved-game and preferences stores keep their files.
#include <filesystem>

namespace engine {

// The per-user data folder: $XDG_DATA_HOME/nilo when that is an absolute path, else
// ~/.local/share/nilo (home from $HOME, else the password database).
std::filesystem::path DefaultDataFolder();
// A running game's own folder is Engine::DataFolder(): the one in its options, else this default.

}  // namespace engine
