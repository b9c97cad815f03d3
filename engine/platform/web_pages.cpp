/*
 * Checks an address by its scheme, records it, and passes it to the system's browser when that is
 * switched on.
 */
#include "engine/platform/web_pages.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

WebPages& WebPages::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<WebPages>()) return *s;
    return *engine.AddSystem<WebPages>();
}

bool WebPages::IsAllowedAddress(const std::string& url) {
    for (const char* scheme : {"https://", "http://", "file://"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

bool WebPages::Open(const std::string& url) {
    if (!IsAllowedAddress(url)) {
        Log::Error("web page: refusing to open '" + url + "' (only http, https and file addresses)");
        return false;
    }
    // Recorded before the attempt, so addresses the browser fails to open are listed too.
    requested_.push_back(url);
    if (!useSystemBrowser) {
        Log::Info("web page (not opened in this run): " + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("web page: cannot open '" + url + "' (" + SDL_GetError() + ")");
        return false;
    }
    return true;
}

}  // namespace engine
