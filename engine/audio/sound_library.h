#pragma once
// The game's sounds by name, from definition files (assets/sounds/*.json):
//
//   { "sounds": { "jump": { "volume": 0.5, "layers": [ { "voice": "square", "frequency": 330, ... } ] },
//                 "door": { "wav": "door.wav" } },
//     "music":  { "menu": { "tempo": 80, "loop": true, "voices": [ { "voice": "triangle",
//                 "notes": "E5/2 D5/1 C5/1 | A4/4" } ] } } }
//
// Every definition is checked when its file loads, so a bad file fails at start-up with one message
// naming file and place; the samples themselves are made on first use and kept.
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/music_track.h"
#include "engine/audio/sound_effect.h"

namespace engine {

class SoundLibrary {
public:
    // Loads every *.json file of `directory`, in name order. On the first problem returns false with
    // `error` set ("FILE:LINE:COLUMN: ..." for syntax, "FILE: sound 'x', layer 2: ..." otherwise) and
    // keeps the library as it was.
    bool LoadDirectory(const std::string& directory, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);
    // `label` names the text in messages; WAV paths are taken relative to `baseDirectory`.
    bool LoadText(std::string_view text, const std::string& label, std::string& error,
                  const std::string& baseDirectory = ".");

    // Adds a ready clip under its own name, replacing one of that name.
    void Add(ClipPtr clip);
    bool Contains(std::string_view name) const;
    // nullptr for an unknown name (or a WAV that could not be read; the reason goes to the log).
    ClipPtr Get(std::string_view name);
    // Starts rendering every synthesised music track on a background thread (see
    // rendered_clip_cache.h), so that Get finds them ready later.
    void RenderMusicAhead() const;
    std::vector<std::string> Names() const;
    // For a run nobody hears (headless, no recording): music tracks are made as silent clips of
    // their rendered length, without a note synthesised, and nothing is rendered ahead. Set it
    // before the first Get.
    void SetLengthsOnly(bool lengthsOnly) { lengthsOnly_ = lengthsOnly; }
    bool LengthsOnly() const { return lengthsOnly_; }
    void Clear() { entries_.clear(); }

    // Renders the music tracks not made yet, a share of `budget` at a time (MusicRender), so a scene
    // that first plays one finds it ready rather than rendering the whole tune in its frame. For the
    // browser's single thread; a Get of a track still under way finishes it at once. True while
    // there is more to do.
    bool RenderMusicBetweenFrames(std::chrono::steady_clock::duration budget);

private:
    struct WavSource {
        std::string path;
    };
    using Definition = std::variant<SoundEffectDefinition, MusicDefinition, WavSource>;
    struct Entry {
        std::string file;  // where it was defined, for duplicate messages
        Definition definition;
        ClipPtr clip;
        std::string renderKey{};  // the definition's text, for synthesised kinds (see rendered_clip_cache.h)
        std::shared_ptr<MusicRender> ahead{};  // a music render under way (RenderMusicBetweenFrames)
    };
    struct Staged {
        std::string name;
        Entry entry;
    };
    bool Parse(std::string_view text, const std::string& label, const std::string& baseDirectory,
               std::vector<Staged>& staged, std::string& error) const;
    bool Commit(std::vector<Staged>& staged, std::string& error);

    std::map<std::string, Entry, std::less<>> entries_;
    bool lengthsOnly_ = false;
};

}  // namespace engine
