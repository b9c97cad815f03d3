#pragma once
// The folders where the game keeps its files: saves in the data folder, preferences in the config
// folder, each per user as the XDG base directory rules say.
#include <filesystem>

namespace engine {

// The per-user data folder: $XDG_DATA_HOME/<program> when that is an absolute path, else
// ~/.local/share/<program> (home from $HOME, else the password database). The build names the
// program (the project's name), so the engine itself names no game.
std::filesystem::path DefaultDataFolder();
// The per-user config folder: $XDG_CONFIG_HOME/<program> when that is an absolute path, else
// ~/.config/<program>.
std::filesystem::path DefaultConfigFolder();
// A running game's own folders are Engine::DataFolder() and Engine::ConfigFolder(): the one in its
// options for both, else these defaults.

}  // namespace engine
