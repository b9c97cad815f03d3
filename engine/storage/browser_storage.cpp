#include "engine/storage/browser_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace engine {

void SyncBrowserStorage() {
    // The page's script queues the copy: one at a time, with a last one after writes made meanwhile.
    EM_ASM({
        if (Module.niloSyncStorage) Module.niloSyncStorage();
    });
}

}  // namespace engine
#endif
