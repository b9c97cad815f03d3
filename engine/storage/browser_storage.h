#pragma once
// In a browser the data folder lives in memory, over the page's IndexedDB (mounted and read back
// before the game starts). What the stores write durably is copied back to IndexedDB right after,
// so a tab closed a moment later has kept it. Elsewhere the file system keeps files by itself.

namespace engine {

#ifdef __EMSCRIPTEN__
void SyncBrowserStorage();
#else
inline void SyncBrowserStorage() {}
#endif

}  // namespace engine
