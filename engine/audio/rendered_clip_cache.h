#pragma once
// Synthesised sounds and music by their definition, kept for the whole process: every engine made
// after the first (a level bench, the tests, a host restarted) finds a track already rendered instead
// of spending a second of work on it again. The key is the definition's own text, so two libraries
// that define a name differently never share a clip.
//
// A track can also be rendered ahead, on a thread of the cache's own, so that a level's start finds
// it ready instead of rendering it then. Whoever asks first renders; a later asker waits for that
// render instead of making the same samples again, so a clip is the same whichever thread made it.
#include <functional>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

class RenderedClipCache {
public:
    // The clip rendered for `key` before, or the one `render` makes now (kept if it is not null).
    static ClipPtr FindOrRender(const std::string& key, const std::function<ClipPtr()>& render);
    // Queues `render` for the background thread, unless `key` is rendered or rendering already.
    static void RenderAhead(const std::string& key, std::function<ClipPtr()> render);
    // Forgets every clip (holders keep theirs): for a process that renders endless new definitions,
    // such as the definitions fuzzer, where keeping them all would only fill memory. A render in
    // progress still hands its clip to whoever waits for it.
    static void Clear();
};

}  // namespace engine
