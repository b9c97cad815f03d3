/*
 * Picks the folder for stored files: a process-wide override while one is set, else a per-user
 * path worked out from the environment again on each call.
 */
#include "engine/storage/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace engine {

namespace {
std::optional<std::filesystem::path> g_override;
}

std::filesystem::path DefaultDataFolder() {
    // Per the XDG base directory rules, a relative value is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "nilo";
    std::filesystem::path home;
    // An empty HOME counts as unset, since it would give the relative path .local/share/nilo.
    if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        home = ".";
    }
    return home / ".local" / "share" / "nilo";
}

std::filesystem::path DataFolder() {
    return g_override ? *g_override : DefaultDataFolder();
}

// Even an empty path counts as an override until it is cleared.
void SetDataFolderOverride(std::filesystem::path folder) {
    g_override = std::move(folder);
}
void ClearDataFolderOverride() {
    g_override.reset();
}

}  // namespace engine
