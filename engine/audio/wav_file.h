#pragma once
// WAV files in and out. Loading converts any PCM or float WAV that SDL reads to float at 44100 Hz,
// keeping mono or stereo. Saving writes 16-bit PCM, so a synthesised sound can be listened to.
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// nullptr on failure, with `error` naming the file and the reason.
ClipPtr LoadWav(const std::string& path, std::string& error);
bool SaveWav(const AudioClip& clip, const std::string& path, std::string& error);

}  // namespace engine
