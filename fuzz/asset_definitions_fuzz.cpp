// libFuzzer target: arbitrary text as one of the game's art and sound definition files. The first
// byte picks the kind, modulo 5 (so 'A' a sprite file, 'B' an animation state machine, 'C' a clip
// library, 'D' a skeleton, 'E' a sound file, as in corpus/asset_definitions); the rest is the file.
// Whatever it holds, the loader must refuse it in one line naming the file or accept it; accepted
// sprites are meshed (on load) and accepted sounds rendered.
// Nothing may crash, hang, leak or read out of bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/animation/skeleton_definition.h"
#include "engine/animation/state_machine_definition.h"
#include "engine/audio/rendered_clip_cache.h"
#include "engine/audio/sound_library.h"
#include "engine/core/log.h"
#include "engine/render/sprite_library.h"

namespace {

void RequireOneLine(const std::string& error, const std::string& file) {
    if (!error.empty() && error.find('\n') == std::string::npos && error.rfind(file, 0) == 0) return;
    std::fprintf(stderr, "definitions fuzzer: a refusal without one clear line naming %s: '%s'\n", file.c_str(),
                 error.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    switch (data[0] % 5) {
        case 0: {
            engine::SpriteLibrary sprites;
            if (!sprites.LoadText(text, "sprites/fuzz.json", ".", error)) RequireOneLine(error, "sprites/fuzz.json");
            break;
        }
        case 1:
            if (!engine::ParseStateMachine(text, "animation/fuzz.json", error)) RequireOneLine(error, "animation/fuzz.json");
            break;
        case 2:
            if (!engine::ParseClipLibrary(text, "animation/fuzz.clips.json", error))
                RequireOneLine(error, "animation/fuzz.clips.json");
            break;
        case 3:
            if (!engine::ParseSkeleton(text, "animation/fuzz.skeleton.json", error))
                RequireOneLine(error, "animation/fuzz.skeleton.json");
            break;
        default: {
            engine::SoundLibrary sounds;
            // No WAV files are reachable from here: a path in the text names nothing.
            if (!sounds.LoadText(text, "sounds/fuzz.json", error, "/nonexistent")) {
                RequireOneLine(error, "sounds/fuzz.json");
                break;
            }
            for (const std::string& name : sounds.Names()) sounds.Get(name);
            engine::RenderedClipCache::Clear();  // every input's clips are new: keeping them is no test
            break;
        }
    }
    return 0;
}
