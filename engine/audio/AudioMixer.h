// The audio mixer: a tree of groups under "Master", each with a volume in decibels, some of them
// exposed by parameter name ("musicVolume", "sfxVolume", "endGameVolume"). Sources play into a
// group; what they sound at is their volume times the gains of their group and its parents.
//
//   <AudioMixer name="MainMixer">
//     <Group name="Music" parent="Master" parameter="musicVolume"/>
//     <Group name="SFX" parameter="sfxVolume" volume="-6"/>
//   </AudioMixer>
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

class AudioMixer;

struct AudioMixerGroup {
    std::string name;
    std::string parameter;                   ///< exposed volume parameter, empty when none
    float volumeDb = 0;                      ///< -80..0
    const AudioMixerGroup* parent = nullptr; ///< null for Master
    const AudioMixer* mixer = nullptr;

    float Gain() const;          ///< of this group alone: 10^(dB/20)
    float EffectiveGain() const; ///< this group's gain times its parents'
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static constexpr float kMinDb = -80.0f;
    static constexpr float kMaxDb = 0.0f;

    explicit AudioMixer(std::string name = "Mixer"); ///< with a "Master" group
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// Parses the XML text (groups may come in any order); null with `error` "origin:line: ..." on failure.
    static std::shared_ptr<AudioMixer> Parse(std::string_view text, std::string_view origin,
                                             std::string& error);

    static float DecibelsToGain(float dB) { return float(std::pow(10.0, double(dB) / 20.0)); }

    const std::string& Name() const { return name_; }
    /// Adds a group under `parent`; returns null (with a warning) for a duplicate name or a missing parent.
    AudioMixerGroup* AddGroup(std::string_view name, std::string_view parent = "Master",
                              std::string_view exposedParameter = {});

    /// Sets an exposed parameter, clamped to -80..0 dB. False (with a warning, once per name) when
    /// the mixer exposes no such parameter.
    bool SetFloat(std::string_view parameter, float dB);
    /// False (and `dB` untouched) when the mixer exposes no such parameter.
    bool GetFloat(std::string_view parameter, float& dB) const;

    /// The group as a shared reference that keeps its mixer alive (when the mixer is held by a
    /// shared_ptr, as Parse gives it); null when missing.
    std::shared_ptr<const AudioMixerGroup> FindGroup(std::string_view name) const;
    const AudioMixerGroup* Group(std::string_view name) const; ///< null when missing
    size_t GroupCount() const { return groups_.size(); }

private:
    AudioMixerGroup* Parameter(std::string_view parameter) const;

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_; ///< stable addresses; [0] is Master
    mutable std::vector<std::string> warned_;
};

} // namespace dv
