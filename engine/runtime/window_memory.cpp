/*
 * Carries the window's placement from one run to the next through the preferences store.
 * OpenRememberedWindow loads it into the options before the backend is created, and RememberWindow
 * reads it back from the window and saves it, so that call has to come while the backend still
 * exists.
 */
#include "engine/runtime/window_memory.h"

#include "engine/storage/preferences_store.h"

namespace engine {

namespace {
constexpr const char* kX = "WINDOW_X";
constexpr const char* kY = "WINDOW_Y";
constexpr const char* kWidth = "WINDOW_WIDTH";
constexpr const char* kHeight = "WINDOW_HEIGHT";
constexpr const char* kFullscreen = "WINDOW_FULLSCREEN";

// HasKey is asked first because GetInt alone cannot tell a missing key from a stored 0. An
// unchanged value counts as success.
bool SetIfChanged(PreferencesStore& preferences, const char* key, int value) {
    if (preferences.HasKey(key) && preferences.GetInt(key, 0) == value) return true;
    return preferences.SetInt(key, value);
}
}  // namespace

std::optional<WindowPlacement> LoadWindowPlacement(const PreferencesStore& preferences) {
    if (!preferences.HasKey(kWidth) || !preferences.HasKey(kHeight)) return std::nullopt;
    WindowPlacement p;
    p.width = preferences.GetInt(kWidth, 0);
    p.height = preferences.GetInt(kHeight, 0);
    p.hasPosition = preferences.HasKey(kX) && preferences.HasKey(kY);
    if (p.hasPosition) {
        p.x = preferences.GetInt(kX, 0);
        p.y = preferences.GetInt(kY, 0);
    }
    // Full screen is optional: without the key the window opens windowed.
    p.fullscreen = preferences.GetInt(kFullscreen, 0) != 0;
    return p;
}

bool SaveWindowPlacement(PreferencesStore& preferences, const WindowPlacement& placement) {
    bool ok = SetIfChanged(preferences, kWidth, placement.width);
    // The call stands to the left of && so that it runs even when an earlier write failed; the
    // other way round, one failure would skip the values after it.
    ok = SetIfChanged(preferences, kHeight, placement.height) && ok;
    // Without a position, any x and y kept earlier stay in the store, and the next load will use
    // them.
    if (placement.hasPosition) {
        ok = SetIfChanged(preferences, kX, placement.x) && ok;
        ok = SetIfChanged(preferences, kY, placement.y) && ok;
    }
    ok = SetIfChanged(preferences, kFullscreen, placement.fullscreen ? 1 : 0) && ok;
    return ok;
}

std::unique_ptr<RenderBackend> OpenRememberedWindow(WindowOptions options,
                                                    const std::filesystem::path& dataFolder,
                                                    std::string& error) {
    options.placement = LoadWindowPlacement(PreferencesStore(dataFolder));
    return CreateWindowBackend(options, error);
}

void RememberWindow(RenderBackend& backend, const std::filesystem::path& dataFolder) {
    const WindowControl* window = AsWindow(backend);
    if (!window) return;
    // Read afresh: the game may have changed other preferences during the run.
    PreferencesStore preferences(dataFolder);
    SaveWindowPlacement(preferences, window->Placement());
}

}  // namespace engine
