#include "engine/audio/rendered_clip_cache.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine {

namespace {

struct Cache {
    std::mutex mutex;
    // A render in progress is a future not yet ready; its askers wait on it. Each render is
    // numbered, so that a failed one removes only its own entry.
    struct Entry {
        std::shared_future<ClipPtr> clip;
        unsigned long long render = 0;
    };
    std::map<std::string, Entry> clips;
    unsigned long long renders = 0;

    // The background renders, one at a time, in the order they were asked for.
    struct Job {
        std::string key;
        std::function<ClipPtr()> render;
    };
    std::deque<Job> queue;
    std::condition_variable wake;
    bool working = false;  // the background thread runs

    // Renders `key` on this thread unless someone has (or is), and returns the clip.
    ClipPtr Render(const std::string& key, const std::function<ClipPtr()>& render) {
        std::promise<ClipPtr> made;
        unsigned long long mine = 0;
        {
            std::unique_lock lock(mutex);
            auto it = clips.find(key);
            if (it != clips.end()) {
                std::shared_future<ClipPtr> pending = it->second.clip;
                lock.unlock();
                return pending.get();
            }
            mine = ++renders;
            clips.emplace(key, Entry{made.get_future().share(), mine});
        }
        ClipPtr clip;
        try {
            clip = render();
        } catch (...) {
            clip = nullptr;
        }
        made.set_value(clip);
        // A render that made nothing is not kept: the next asker tries again.
        if (!clip) {
            std::lock_guard lock(mutex);
            if (auto it = clips.find(key); it != clips.end() && it->second.render == mine) clips.erase(it);
        }
        return clip;
    }

    void Work() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [&] { return !queue.empty(); });
            Job job = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            Render(job.key, job.render);
            lock.lock();
        }
    }
};

// Never destroyed: the background thread may still be rendering when the program ends, and a
// program's end must not wait for a track nobody will hear.
Cache& TheCache() {
    static Cache* cache = new Cache;
    return *cache;
}

}  // namespace

void RenderedClipCache::Clear() {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    c.clips.clear();
}

ClipPtr RenderedClipCache::FindOrRender(const std::string& key, const std::function<ClipPtr()>& render) {
    return TheCache().Render(key, render);
}

void RenderedClipCache::RenderAhead(const std::string& key, std::function<ClipPtr()> render) {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: its tracks are rendered when first asked for.
    (void)key, (void)render;
#else
    Cache& c = TheCache();
    {
        std::lock_guard lock(c.mutex);
        if (c.clips.count(key)) return;
        if (!c.working) {
            try {
                std::thread([&c] { c.Work(); }).detach();
            } catch (const std::system_error&) {
                return;  // no thread to be had: rendered when first asked for
            }
            c.working = true;
        }
        c.queue.push_back({key, std::move(render)});
    }
    c.wake.notify_one();
#endif
}

}  // namespace engine
