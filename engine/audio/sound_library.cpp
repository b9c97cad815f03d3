/*
 * Turns JSON definitions of sounds and music into named entries, and those entries into clips when
 * they are first asked for. Loading has two steps: Parse checks the text and collects entries in a
 * staged list, then Commit moves that list into the library once no name clashes, so a failed load
 * changes nothing. Get fills an entry's clip on the first request and returns the same one
 * afterwards; effects and heard music pass through the process-wide RenderedClipCache, while WAV
 * files are read straight from disk. Music can also be prepared early, on the cache's thread or in
 * slices between frames, and Get picks up the result either way.
 */
#include "engine/audio/sound_library.h"

#include "engine/core/json_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "engine/audio/rendered_clip_cache.h"
#include "engine/audio/wav_file.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"

namespace engine {

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr double kMaxEffectSeconds = 10.0;
constexpr double kMaxMusicSeconds = 600.0;
// A tune's volume over 1 drives it into the limiter that keeps it under full scale: louder, denser.
constexpr double kMaxMusicVolume = 8.0;

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Reads one definition object, remembering where it is so every complaint names the place.
class FieldReader {
public:
    // The label and the error string are held by reference and must outlive the reader; the place
    // is owned because callers build it from temporaries.
    FieldReader(const std::string& label, std::string place, std::string& error)
        : label_(label), place_(std::move(place)), error_(error) {}

    // Returns false so that a check can be written as "condition || Fail(...)" or "return
    // Fail(...)". Each call overwrites the error, so callers stop at the first failure to keep its
    // message.
    bool Fail(const std::string& what) {
        error_ = label_ + ": " + place_ + ": " + what;
        return false;
    }
    const std::string& Place() const { return place_; }

    bool IsObject(const Json& j) { return j.is_object() || Fail("must be an object"); }

    // Needs an object, since key() throws on an iterator over anything else; callers check that
    // first. Refusing unknown names catches a misspelt optional field, such as "volum", which
    // would otherwise quietly leave the default in force.
    bool OnlyKeys(const Json& obj, std::initializer_list<const char*> allowed) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (const char* a : allowed) known = known || it.key() == a;
            if (!known) {
                std::string list;
                for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
                return Fail("unknown field '" + it.key() + "' (known: " + list + ")");
            }
        }
        return true;
    }

    // Optional unless `required`; a present value must be a number inside [lo, hi].
    bool Float(const Json& obj, const char* key, float& out, double lo, double hi, bool required = false) {
        // A missing optional field leaves `out` untouched, so whatever the caller put there
        // beforehand is the default.
        auto it = obj.find(key);
        if (it == obj.end()) return !required || Fail("missing '" + std::string(key) + "'");
        if (!it->is_number()) return Fail("'" + std::string(key) + "' must be a number");
        const double v = it->get<double>();
        // Written as "not inside" so that a NaN, which fails both comparisons, would be refused
        // too. The test is made on the double, before narrowing to float.
        if (!(v >= lo && v <= hi))
            return Fail(std::string(key) + " " + Number(v) + " out of range [" + Number(lo) + ", " + Number(hi) + "]");
        out = float(v);
        return true;
    }

    bool Int(const Json& obj, const char* key, int& out, int lo, int hi) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        // A number written with a decimal point is refused even when its value is whole: 3 passes,
        // 3.0 does not.
        if (!it->is_number_integer()) return Fail("'" + std::string(key) + "' must be a whole number");
        // Read wider than int so the range is checked before narrowing: 4294967297 is refused
        // instead of turning into 1.
        const long long v = it->get<long long>();
        if (v < lo || v > hi)
            return Fail(std::string(key) + " " + std::to_string(v) + " out of range [" + std::to_string(lo) + ", " +
                        std::to_string(hi) + "]");
        out = int(v);
        return true;
    }

    bool Bool(const Json& obj, const char* key, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_boolean()) return Fail("'" + std::string(key) + "' must be true or false");
        out = it->get<bool>();
        return true;
    }

    // Unlike the other readers this field has no default: a missing voice is an error, and the
    // message lists the names to choose from.
    bool Voice(const Json& obj, Waveform& out) {
        auto it = obj.find("voice");
        if (it == obj.end()) return Fail("missing 'voice' (" + std::string(kWaveformNames) + ")");
        if (!it->is_string()) return Fail("'voice' must be a string");
        if (!WaveformFromName(it->get<std::string>(), out))
            return Fail("unknown voice '" + it->get<std::string>() + "' (" + kWaveformNames + ")");
        return true;
    }

    // The && chain stops at the first bad field. Each time is only checked by itself here;
    // ReadLayer compares attack and release with the tone's duration.
    bool Envelope(const Json& obj, engine::Envelope& env) {
        return Float(obj, "attack", env.attack, 0, 10) && Float(obj, "decay", env.decay, 0, 10) &&
               Float(obj, "sustain", env.sustain, 0, 1) && Float(obj, "release", env.release, 0, 10);
    }

private:
    const std::string& label_;
    std::string place_;
    std::string& error_;
};

bool ReadLayer(const Json& j, FieldReader& r, SoundLayer& layer, int index) {
    if (!r.IsObject(j)) return false;
    if (!r.OnlyKeys(j, {"voice", "frequency", "frequencyEnd", "duration", "start", "volume", "attack", "decay",
                        "sustain", "release", "duty", "lowpass", "highpass", "seed"}))
        return false;
    ToneParams& t = layer.tone;
    // Layers that give no seed get 1, 2, 3 and so on by position, so they differ from each other
    // yet stay the same from run to run.
    t.seed = uint32_t(index + 1);
    int seed = int(t.seed);
    if (!r.Voice(j, t.waveform) || !r.Float(j, "frequency", t.frequency, 20, 20000, true)) return false;
    // Must sit between the two reads: it makes the pitch constant by default, and needs the
    // frequency just read, while a written frequencyEnd then replaces it.
    t.frequencyEnd = t.frequency;
    if (!r.Float(j, "frequencyEnd", t.frequencyEnd, 20, 20000) ||
        !r.Float(j, "duration", t.duration, 0.005, kMaxEffectSeconds, true) ||
        !r.Float(j, "start", layer.start, 0, kMaxEffectSeconds) || !r.Float(j, "volume", t.volume, 0, 1) ||
        !r.Envelope(j, t.envelope) || !r.Float(j, "duty", t.duty, 0.05, 0.95) ||
        !r.Float(j, "lowpass", t.lowpass, 20, 20000) || !r.Float(j, "highpass", t.highpass, 20, 20000) ||
        !r.Int(j, "seed", seed, 1, 2147483647))
        return false;
    t.seed = uint32_t(seed);
    // The default edges must not make a very short click invalid: they shrink to fit it.
    if (!j.contains("attack")) t.envelope.attack = std::min(t.envelope.attack, t.duration / 4);
    // Only defaults shrink; a written value is kept and judged below. With a duration of 0.02 s
    // each default edge takes at most 0.005 s, so a written attack of up to 0.015 s still fits
    // beside a default release.
    if (!j.contains("release")) t.envelope.release = std::min(t.envelope.release, t.duration / 4);
    // The small allowance keeps an attack and release that exactly fill the duration from being
    // refused over float rounding.
    if (t.envelope.attack + t.envelope.release > t.duration + 1e-6f)
        return r.Fail("attack " + Number(t.envelope.attack) + " + release " + Number(t.envelope.release) +
                      " longer than duration " + Number(t.duration));
    // Start and duration may each be up to 10 s, so their sum needs its own check: a 5 s tone
    // starting at 6 s would end at 11 s and is refused.
    if (layer.start + t.duration > kMaxEffectSeconds)
        return r.Fail("ends after " + Number(kMaxEffectSeconds) + " s; effects are short");
    return true;
}

// Relies on Parse having checked that `j` is an object. On failure `effect` may be half filled,
// and the caller drops it.
bool ReadEffect(const Json& j, const std::string& label, const std::string& name, SoundEffectDefinition& effect,
                std::string& error) {
    FieldReader r(label, "sound '" + name + "'", error);
    if (!r.OnlyKeys(j, {"volume", "layers"}) || !r.Float(j, "volume", effect.volume, 0, 1)) return false;
    auto layers = j.find("layers");
    if (layers == j.end() || !layers->is_array() || layers->empty())
        return r.Fail("needs 'layers', a list of at least one tone");
    effect.name = name;
    for (size_t i = 0; i < layers->size(); ++i) {
        // Each layer gets its own reader, so complaints name it, counting from 1: "sound 'chime',
        // layer 2".
        FieldReader lr(label, r.Place() + ", layer " + std::to_string(i + 1), error);
        SoundLayer layer;
        if (!ReadLayer((*layers)[i], lr, layer, int(i))) return false;
        effect.layers.push_back(layer);
    }
    return true;
}

bool ReadNotes(const Json& j, FieldReader& r, const std::string& label, std::string& error, MusicVoice& voice) {
    auto notes = j.find("notes");
    if (notes == j.end() || !notes->is_string()) return r.Fail("needs 'notes', a string such as \"C4/1 E4/1 r/2\"");
    std::istringstream in(notes->get<std::string>());
    std::string token;
    int index = 0;
    while (in >> token) {
        if (token == "|") continue;  // bar lines are for the reader
        // Counted after bar lines are skipped, so in "C4/1 | E4/1" a complaint about E4/1 says
        // note 2.
        ++index;
        MusicNote note;
        std::string why;
        if (!ParseNote(token, note, why)) {
            FieldReader nr(label, r.Place() + ", note " + std::to_string(index) + " '" + token + "'", error);
            return nr.Fail(why);
        }
        voice.notes.push_back(note);
    }
    // Reached when the string is empty or holds only spaces and bar lines.
    if (voice.notes.empty()) return r.Fail("'notes' holds no notes");
    return true;
}

bool ReadMusic(const Json& j, const std::string& label, const std::string& name, MusicDefinition& music,
               std::string& error) {
    FieldReader r(label, "music '" + name + "'", error);
    if (!r.OnlyKeys(j, {"tempo", "volume", "loop", "voices"}) || !r.Float(j, "tempo", music.tempo, 20, 400, true) ||
        !r.Float(j, "volume", music.volume, 0, kMaxMusicVolume) || !r.Bool(j, "loop", music.loop))
        return false;
    auto voices = j.find("voices");
    if (voices == j.end() || !voices->is_array() || voices->empty())
        return r.Fail("needs 'voices', a list of at least one voice");
    music.name = name;
    for (size_t i = 0; i < voices->size(); ++i) {
        const Json& v = (*voices)[i];
        FieldReader vr(label, r.Place() + ", voice " + std::to_string(i + 1), error);
        MusicVoice voice;
        if (!vr.IsObject(v) ||
            !vr.OnlyKeys(v, {"voice", "volume", "attack", "decay", "sustain", "release", "duty", "lowpass",
                             "highpass", "pan", "gate", "repeat", "notes"}) ||
            !vr.Voice(v, voice.waveform) || !vr.Float(v, "volume", voice.volume, 0, 1) ||
            !vr.Envelope(v, voice.envelope) || !vr.Float(v, "duty", voice.duty, 0.05, 0.95) ||
            !vr.Float(v, "lowpass", voice.lowpass, 20, 20000) || !vr.Float(v, "highpass", voice.highpass, 20, 20000) ||
            !vr.Float(v, "pan", voice.pan, -1, 1) || !vr.Float(v, "gate", voice.gate, 0.05, 1) ||
            !vr.Int(v, "repeat", voice.repeat, 1, 64) || !ReadNotes(v, vr, label, error, voice))
            return false;
        music.voices.push_back(std::move(voice));
    }
    // The length depends on the whole definition, so it can only be checked once tempo and voices
    // have been read.
    if (MusicLengthSeconds(music) > kMaxMusicSeconds)
        return r.Fail("lasts " + Number(MusicLengthSeconds(music)) + " s, longer than " + Number(kMaxMusicSeconds));
    return true;
}

bool ReadFile(const std::string& path, std::string& text, std::string& error) {
    return ReadRegularFile(path, kMaxAssetFileSize, text, error) == FileReadStatus::Ok;
}

}  // namespace

// Appends to `staged` and leaves the library alone. On failure the list may already hold earlier
// definitions, so the caller must discard it rather than commit it.
bool SoundLibrary::Parse(std::string_view text, const std::string& label, const std::string& baseDirectory,
                         std::vector<Staged>& staged, std::string& error) const {
    Json root;
    if (!ParseJsonText(text, label, root, error)) return false;
    FieldReader top(label, "top level", error);
    if (!top.IsObject(root) || !top.OnlyKeys(root, {"sounds", "music"})) return false;

    for (const char* section : {"sounds", "music"}) {
        auto list = root.find(section);
        if (list == root.end()) continue;
        if (!list->is_object()) return FieldReader(label, section, error).Fail("must be an object of name: definition");
        const bool isMusic = std::string_view(section) == "music";
        for (auto it = list->begin(); it != list->end(); ++it) {
            const std::string& name = it.key();
            FieldReader r(label, std::string(isMusic ? "music '" : "sound '") + name + "'", error);
            if (!r.IsObject(*it)) return false;
            Staged s{name, Entry{label, {}, nullptr}};
            if (!isMusic && it->contains("wav")) {
                const Json& wav = (*it)["wav"];
                if (!r.OnlyKeys(*it, {"wav"})) return false;
                if (!wav.is_string() || wav.get<std::string>().empty()) return r.Fail("'wav' must be a file name");
                // WAV names are relative to `baseDirectory`; when that is empty they are relative
                // to the process's working directory.
                const std::string path = (fs::path(baseDirectory) / wav.get<std::string>()).string();
                std::error_code ec;
                if (!fs::is_regular_file(path, ec)) return r.Fail("WAV file '" + path + "' not found");
                // Read once now, so that a file that is no WAV is reported at start, not silenced later.
                std::string wavError;
                if (!LoadWav(path, wavError)) return r.Fail(wavError);
                // Only the path is kept, and Get reads the file again on first use. The render key
                // stays empty because WAV clips do not go through the rendered clip cache.
                s.entry.definition = WavSource{path};
            } else if (isMusic) {
                MusicDefinition music;
                if (!ReadMusic(*it, label, name, music, error)) return false;
                s.entry.definition = std::move(music);
                // The key is built from the parsed JSON, whose object fields are sorted, so
                // spacing and field order in the file do not matter. Kind and name are part of it,
                // so equal definitions under two names get separate clips.
                s.entry.renderKey = "music " + name + " " + it->dump();
            } else {
                SoundEffectDefinition effect;
                if (!ReadEffect(*it, label, name, effect, error)) return false;
                s.entry.definition = std::move(effect);
                s.entry.renderKey = "sound " + name + " " + it->dump();
            }
            // Sounds and music share one set of names, so "boss" may not appear in both.
            // LoadDirectory passes one list through all its files, so this also finds clashes
            // between files.
            for (auto& other : staged)
                if (other.name == name)
                    return r.Fail("defined twice (also in " + other.entry.file + ")");
            staged.push_back(std::move(s));
        }
    }
    return true;
}

// Checks every name before moving any: adding within the first loop would leave half a load behind
// when a later name clashes. Clips put in by Add count as well, and are reported as defined in
// "(code)".
bool SoundLibrary::Commit(std::vector<Staged>& staged, std::string& error) {
    for (auto& s : staged) {
        auto it = entries_.find(s.name);
        if (it != entries_.end()) {
            error = s.entry.file + ": '" + s.name + "' is already defined in " + it->second.file;
            return false;
        }
    }
    for (auto& s : staged) entries_.emplace(std::move(s.name), std::move(s.entry));
    return true;
}

bool SoundLibrary::LoadText(std::string_view text, const std::string& label, std::string& error,
                            const std::string& baseDirectory) {
    std::vector<Staged> staged;
    return Parse(text, label, baseDirectory, staged, error) && Commit(staged, error);
}

// The path serves as the label in complaints, and the file's own folder is where its WAV names are
// looked up.
bool SoundLibrary::LoadFile(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadFile(path, text, error)) return false;
    return LoadText(text, path, error, fs::path(path).parent_path().string());
}

bool SoundLibrary::LoadDirectory(const std::string& directory, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) {
        error = directory + ": not a folder of sound definitions";
        return false;
    }
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(directory, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes the same set of files give the same
    // first complaint everywhere.
    std::sort(files.begin(), files.end());

    // All files or none: a bad file leaves the library as it was.
    std::vector<Staged> staged;
    for (auto& f : files) {
        std::string text;
        if (!ReadFile(f.string(), text, error)) return false;
        if (!Parse(text, f.string(), directory, staged, error)) return false;
    }
    return Commit(staged, error);
}

// Replaces an entry of the same name, where Commit would refuse it. The empty WavSource is only a
// filler: Get returns the ready clip before it looks at the definition.
void SoundLibrary::Add(ClipPtr clip) {
    if (!clip) return;
    std::string name = clip->Name();
    entries_.insert_or_assign(name, Entry{"(code)", WavSource{}, std::move(clip)});
}

bool SoundLibrary::Contains(std::string_view name) const { return entries_.find(name) != entries_.end(); }

// Returns null for an unknown name or a WAV that cannot be loaded. That failure is not remembered,
// so the next call tries the file, and logs, again.
ClipPtr SoundLibrary::Get(std::string_view name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    if (e.clip) return e.clip;
    if (auto* effect = std::get_if<SoundEffectDefinition>(&e.definition)) {
        // Capturing a pointer into the entry is fine here: FindOrRender runs the function, if at
        // all, on this thread before it returns.
        e.clip = RenderedClipCache::FindOrRender(e.renderKey, [effect] { return SynthesizeEffect(*effect); });
    } else if (auto* music = std::get_if<MusicDefinition>(&e.definition); music && lengthsOnly_) {
        // Kept out of the process's cache: a library that is heard must never find this clip.
        e.clip = MusicOutline(*music);
    } else if (auto* music = std::get_if<MusicDefinition>(&e.definition)) {
        // If RenderMusicBetweenFrames has begun this track, its render is taken over instead of
        // starting afresh. The function does not run when the cache already has the clip.
        e.clip = RenderedClipCache::FindOrRender(e.renderKey, [&e, music] {
            return e.ahead ? e.ahead->Take() : RenderMusic(*music);
        });
        // Dropped in either case: once the cache has answered, the sliced render has no more use.
        e.ahead.reset();
    } else if (auto* wav = std::get_if<WavSource>(&e.definition)) {
        std::string error;
        ClipPtr loaded = LoadWav(wav->path, error);
        if (!loaded) {
            Log::Error(e.file + ": sound '" + it->first + "': " + error);
            return nullptr;
        }
        // Wrapped again so that the clip carries the name it has in this library, since LoadWav
        // was given only the path.
        e.clip = std::make_shared<AudioClip>(it->first, loaded->Channels(), loaded->SampleRate(), loaded->Samples());
    }
    return e.clip;
}

// Results go into the process's cache, not into the entries; a later Get finds them by key, or
// waits if that render is under way. Effects are not queued.
void SoundLibrary::RenderMusicAhead() const {
    if (lengthsOnly_) return;
    // The definition is copied into the job because it runs later on another thread, when this
    // library may have changed or be gone.
    for (const auto& [name, e] : entries_)
        if (const auto* music = std::get_if<MusicDefinition>(&e.definition))
            RenderedClipCache::RenderAhead(e.renderKey, [track = *music] { return RenderMusic(track); });
}

// Returns true while there may be more to do, so call it again next frame; false means no track is
// left to render. A render that runs out of time stays in its entry and goes on from there in the
// next call.
bool SoundLibrary::RenderMusicBetweenFrames(std::chrono::steady_clock::duration budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    for (auto& [name, e] : entries_) {
        auto* music = std::get_if<MusicDefinition>(&e.definition);
        if (e.clip || !music || lengthsOnly_) continue;
        // Rendered by another library of this process already: nothing to do but take it.
        if (!e.ahead) {
            // A render function that makes nothing turns this into a lookup: the cache does not
            // keep a null result, so the real render can still be stored under the same key later.
            if (ClipPtr done = RenderedClipCache::FindOrRender(e.renderKey, [] { return ClipPtr(); })) {
                e.clip = done;
                continue;
            }
            e.ahead = std::make_shared<MusicRender>(*music);
        }
        // At least one note a call, however small the budget: the work always moves on.
        const auto left = std::max(until - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero());
        if (!e.ahead->Step(left)) return true;
        Get(name);  // takes the finished render into the clip and the process's cache
        // Checked after a finished track too, so that the next one is not begun once the budget is
        // spent.
        if (std::chrono::steady_clock::now() >= until) return true;
    }
    return false;
}

// Lists what is defined, whether or not its clip has been made; nothing is rendered or loaded.
std::vector<std::string> SoundLibrary::Names() const {
    std::vector<std::string> names;
    for (auto& [name, e] : entries_) names.push_back(name);
    return names;
}

}  // namespace engine
