#include "engine/core/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

namespace {

std::filesystem::path HomeFolder() {
    if (const char* h = std::getenv("HOME"); h && h[0] != '\0') return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

// Per the XDG base directory rules, a relative value is ignored.
// The game's own folder inside it is named by the build after the program (NILO_APP_FOLDER).
std::filesystem::path BaseFolder(const char* variable, const std::filesystem::path& underHome) {
    if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') return std::filesystem::path(xdg) / NILO_APP_FOLDER;
    return HomeFolder() / underHome / NILO_APP_FOLDER;
}

}  // namespace

std::filesystem::path DefaultDataFolder() { return BaseFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share"); }

std::filesystem::path DefaultConfigFolder() { return BaseFolder("XDG_CONFIG_HOME", ".config"); }

}  // namespace engine
