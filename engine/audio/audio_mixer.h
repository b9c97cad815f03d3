#pragma once
// The mixer: named groups in a tree under "Master", each with a volume in decibels, and parameters
// exposed by name that drive a group's volume ("musicVol" → Music). A source routed to a group is
// heard at the product of the gains from its group up to Master.
//
// Volumes are atomics because the audio thread reads them while the game writes them; the tree's
// shape is only changed from the main thread and groups live as long as the mixer.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MixerGroup {
public:
    MixerGroup(std::string name, MixerGroup* parent) : name_(std::move(name)), parent_(parent) {}

    const std::string& Name() const { return name_; }
    MixerGroup* Parent() const { return parent_; }
    float VolumeDecibels() const { return volumeDb_.load(std::memory_order_relaxed); }
    void SetVolumeDecibels(float db);
    // Linear gain of this group times every ancestor's.
    float EffectiveGain() const;

private:
    std::string name_;
    MixerGroup* parent_;
    std::atomic<float> volumeDb_{0.0f};
};

class AudioMixer {
public:
    // Starts with Master, and Music and SFX under it; "masterVol", "musicVol" and "sfxVol" drive them.
    AudioMixer();

    MixerGroup& Master() { return *groups_.front(); }
    const MixerGroup& Master() const { return *groups_.front(); }
    // nullptr when no group has that name.
    MixerGroup* FindGroup(std::string_view name) const;
    // Adds a group under `parent` (Master when null). An existing name returns the existing group.
    MixerGroup& AddGroup(std::string name, MixerGroup* parent = nullptr);

    // Exposes (or re-points) a parameter that sets `group`'s volume.
    void ExposeParameter(std::string name, MixerGroup& group);
    bool HasParameter(std::string_view name) const;
    // Sets an exposed parameter in dB, clamped to [−80, 20]. Unknown names change nothing and answer false.
    bool SetFloat(std::string_view name, float decibels);
    // Reads an exposed parameter; false (and `decibels` untouched) for an unknown name.
    bool GetFloat(std::string_view name, float& decibels) const;

private:
    struct Parameter {
        std::string name;
        MixerGroup* group;
    };
    const Parameter* FindParameter(std::string_view name) const;

    std::vector<std::unique_ptr<MixerGroup>> groups_;
    std::vector<Parameter> parameters_;
};

}  // namespace engine
