/*
 * Keeps a tree of volume controls and lets callers turn them by parameter name. SetFloat finds a
 * parameter, follows its pointer to a group and stores the volume there; EffectiveGain later
 * climbs from a group through its parents. Group pointers stay valid while groups_ grows because
 * each group has its own heap allocation.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/decibels.h"

namespace engine {

void MixerGroup::SetVolumeDecibels(float db) {
    // NaN compares false with both bounds, so clamp would pass it on and it would be stored; the
    // old volume stays instead.
    if (std::isnan(db)) return;
    volumeDb_.store(std::clamp(db, kSilentDecibels, kMaxDecibels), std::memory_order_relaxed);
}

float MixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    // Climbing stops once the product is zero, since no ancestor's gain can raise it again.
    for (const MixerGroup* g = this; g && gain > 0.0f; g = g->parent_) gain *= DecibelsToGain(g->VolumeDecibels());
    return gain;
}

AudioMixer::AudioMixer() {
    // Master has to go in first: Master() is groups_.front(), and AddGroup falls back on it as the
    // parent.
    groups_.push_back(std::make_unique<MixerGroup>("Master", nullptr));
    MixerGroup& music = AddGroup("Music");
    MixerGroup& sfx = AddGroup("SFX");
    ExposeParameter("masterVol", Master());
    ExposeParameter("musicVol", music);
    ExposeParameter("sfxVol", sfx);
}

MixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (auto& g : groups_)
        if (g->Name() == name) return g.get();
    return nullptr;
}

MixerGroup& AudioMixer::AddGroup(std::string name, MixerGroup* parent) {
    // For an existing name the parent argument is ignored; the group keeps its place in the tree.
    if (MixerGroup* existing = FindGroup(name)) return *existing;
    groups_.push_back(std::make_unique<MixerGroup>(std::move(name), parent ? parent : &Master()));
    return *groups_.back();
}

void AudioMixer::ExposeParameter(std::string name, MixerGroup& group) {
    for (auto& p : parameters_) {
        if (p.name == name) {
            p.group = &group;
            return;
        }
    }
    parameters_.push_back({std::move(name), &group});
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::HasParameter(std::string_view name) const { return FindParameter(name) != nullptr; }

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    const Parameter* p = FindParameter(name);
    if (!p) return false;
    p->group->SetVolumeDecibels(decibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    const Parameter* p = FindParameter(name);
    if (!p) return false;
    decibels = p->group->VolumeDecibels();
    return true;
}

}  // namespace engine
