#pragma once
// Synthesised sounds and music by their definition, kept for the whole process: every engine made
// after the first (a level bench, the tests, a host restarted) finds a track already rendered instead
// of spending a second of work on it again. The key is the definition's own text, so two libraries
// that define a name differently never share a clip.
#include <functional>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

class RenderedClipCache {
public:
    // The clip rendered for `key` before, or the one `render` makes now (kept if it is not null).
    static ClipPtr FindOrRender(const std::string& key, const std::function<ClipPtr()>& render);
    // Forgets every clip (holders keep theirs): for a process that renders endless new definitions,
    // such as the definitions fuzzer, where keeping them all would only fill memory.
    static void Clear();
};

}  // namespace engine
