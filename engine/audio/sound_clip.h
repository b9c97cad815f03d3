#pragma once
// A sound clip as components hold it: named in a scene file ("clip": "jump") and looked up in the
// running engine's sound library when first needed, so scenes can be built on a loading thread and
// copied freely. Two clips are the same clip when they name the same sound.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/reflection.h"

namespace engine {

class SoundClip {
public:
    SoundClip() = default;
    SoundClip(std::string name) : name_(std::move(name)) {}
    SoundClip(const char* name) : name_(name ? name : "") {}
    // A clip made in code; it answers its own name.
    SoundClip(ClipPtr clip) : name_(clip ? clip->Name() : std::string()), clip_(std::move(clip)) {}

    const std::string& Name() const { return name_; }
    bool IsSet() const { return !name_.empty() || clip_ != nullptr; }
    explicit operator bool() const { return IsSet(); }

    // The samples: from the running engine's audio service; null when unset or unknown (an unknown
    // name is reported once by the service).
    ClipPtr Resolve() const;

    bool operator==(const SoundClip& o) const { return name_ == o.name_ && (!name_.empty() || clip_ == o.clip_); }

private:
    std::string name_;
    mutable ClipPtr clip_;
};

// In scene files a clip is its name, or null for none.
template <>
struct FieldTraits<SoundClip> {
    static bool Read(SoundClip& out, const Json& j, const ReferenceResolver&, FieldError& err) {
        if (j.is_null()) return out = SoundClip(), true;
        if (!j.is_string()) return err.message = "expected a sound name, got " + JsonTypeName(j), false;
        out = SoundClip(j.get<std::string>());
        return true;
    }
    static Json Write(const SoundClip& v) { return v.Name().empty() ? Json() : Json(v.Name()); }
    static void Copy(const SoundClip& src, SoundClip& dst, const CopyMap&) { dst = src; }
};

}  // namespace engine
