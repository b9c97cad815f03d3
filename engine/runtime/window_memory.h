#pragma once
// The window's size, place and full-screen state kept in the preferences store between runs,
// under WINDOW_X, WINDOW_Y, WINDOW_WIDTH, WINDOW_HEIGHT and WINDOW_FULLSCREEN (1 or 0).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/render_backend.h"
#include "engine/render/window_placement.h"

namespace engine {

class PreferencesStore;

// Opens the window as the last run left it, or fitted to the display on a first start; the
// preferences are those in dataFolder (the game's preferences folder, engine/storage/preferences_folder.h).
std::unique_ptr<RenderBackend> OpenRememberedWindow(WindowOptions options,
                                                    const std::filesystem::path& dataFolder,
                                                    std::string& error);
// Keeps the window's placement for the next start; nothing for a backend without a window.
void RememberWindow(RenderBackend& backend, const std::filesystem::path& dataFolder);

// nullopt when no size is kept (a first start). A position is used only when both halves are kept.
std::optional<WindowPlacement> LoadWindowPlacement(const PreferencesStore& preferences);
// Writes only the values that changed, so the other preferences and an unchanged file stay as they
// are. False when the store could not write (it logs why).
bool SaveWindowPlacement(PreferencesStore& preferences, const WindowPlacement& placement);

}  // namespace engine
