#include "engine/audio/rendered_clip_cache.h"

#include <map>
#include <mutex>

namespace engine {

namespace {

// Background scene loads may ask from their own thread.
std::mutex mutex;
std::map<std::string, ClipPtr> clips;

}  // namespace

void RenderedClipCache::Clear() {
    std::lock_guard<std::mutex> lock(mutex);
    clips.clear();
}

ClipPtr RenderedClipCache::FindOrRender(const std::string& key, const std::function<ClipPtr()>& render) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = clips.find(key);
        if (it != clips.end()) return it->second;
    }
    // Rendered outside the lock: a second thread asking at the same moment renders the same samples.
    ClipPtr clip = render();
    if (!clip) return clip;
    std::lock_guard<std::mutex> lock(mutex);
    return clips.emplace(key, std::move(clip)).first->second;
}

}  // namespace engine
