/*
 * Builds a tree of volume groups under a Master group and changes their levels through exposed
 * parameter names. Parse reads the tree from XML and places each group through AddGroup; SetFloat
 * and GetFloat then reach a group by its parameter, and EffectiveGain multiplies the gains up to
 * the root. Groups point at their parent and mixer with raw pointers, which hold only while the
 * mixer lives, so FindGroup hands out pointers that share the mixer's ownership.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/core/TextLocation.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>

namespace dv {

float AudioMixerGroup::Gain() const {
    return AudioMixer::DecibelsToGain(volumeDb);
}

// The constructor sets no parent for Master, so the walk ends there. It does not run in a circle,
// since AddGroup links a new group only to one already present.
float AudioMixerGroup::EffectiveGain() const {
    float gain = 1;
    for (const AudioMixerGroup* g = this; g; g = g->parent)
        gain *= g->Gain();
    return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    auto master = std::make_unique<AudioMixerGroup>();
    master->name = "Master";
    master->mixer = this;
    groups_.push_back(std::move(master));
}

AudioMixerGroup* AudioMixer::AddGroup(std::string_view name, std::string_view parent,
                                      std::string_view exposedParameter) {
    if (Group(name)) {
        Log::Warning("mixer '", name_, "': group '", name, "' exists already");
        return nullptr;
    }
    const AudioMixerGroup* up = Group(parent);
    if (!up) {
        Log::Warning("mixer '", name_, "': group '", name, "' has no parent group '", parent, "'");
        return nullptr;
    }
    if (!exposedParameter.empty() && Parameter(exposedParameter)) {
        Log::Warning("mixer '", name_, "': parameter '", exposedParameter, "' is exposed twice");
        return nullptr;
    }
    auto g = std::make_unique<AudioMixerGroup>();
    g->name = std::string(name);
    g->parameter = std::string(exposedParameter);
    g->parent = up;
    g->mixer = this;
    // Each group has its own allocation, so the parent pointers and the returned one stay valid
    // when the list grows.
    groups_.push_back(std::move(g));
    return groups_.back().get();
}

const AudioMixerGroup* AudioMixer::Group(std::string_view name) const {
    for (auto& g : groups_)
        if (g->name == name) return g.get();
    return nullptr;
}

AudioMixerGroup* AudioMixer::Parameter(std::string_view parameter) const {
    // Groups without a parameter are skipped, so an empty name matches none of them.
    for (auto& g : groups_)
        if (!g->parameter.empty() && g->parameter == parameter) return g.get();
    return nullptr;
}

std::shared_ptr<const AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    const AudioMixerGroup* g = Group(name);
    if (!g) return nullptr;
    std::shared_ptr<const AudioMixer> self = weak_from_this().lock();
    // The pointer aims at the group but counts as a share of the mixer, so holding one group keeps
    // its parents alive too.
    return std::shared_ptr<const AudioMixerGroup>(std::move(self), g); // empty owner: not kept alive
}

bool AudioMixer::SetFloat(std::string_view parameter, float dB) {
    AudioMixerGroup* g = Parameter(parameter);
    if (!g) {
        // An unknown name is warned about once per mixer, so a call repeated every frame does not
        // flood the log.
        if (std::find(warned_.begin(), warned_.end(), parameter) == warned_.end()) {
            warned_.emplace_back(parameter);
            Log::Warning("mixer '", name_, "' exposes no parameter '", parameter, "'");
        }
        return false;
    }
    g->volumeDb = std::isfinite(dB) ? Mathf::Clamp(dB, kMinDb, kMaxDb) : kMinDb;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& dB) const {
    const AudioMixerGroup* g = Parameter(parameter);
    if (!g) return false;
    dB = g->volumeDb;
    return true;
}

std::shared_ptr<AudioMixer> AudioMixer::Parse(std::string_view text, std::string_view origin,
                                              std::string& error) {
    auto where = [&](ptrdiff_t offset) { return TextLocation(origin, text, offset); };
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = where(parsed.offset) + parsed.description();
        return nullptr;
    }
    pugi::xml_node root = doc.child("AudioMixer");
    if (!root) {
        error = where(0) + "the root element must be <AudioMixer>";
        return nullptr;
    }
    auto mixer = std::make_shared<AudioMixer>(root.attribute("name").as_string("Mixer"));
    // Parents may come after their children: add in passes until nothing more can be placed.
    std::vector<pugi::xml_node> pending;
    for (pugi::xml_node g : root.children("Group"))
        pending.push_back(g);
    // With C under B, B under A and A under Master listed in that order, the first pass places A,
    // the second B and the third C.
    while (!pending.empty()) {
        const size_t before = pending.size();
        for (auto it = pending.begin(); it != pending.end();) {
            const std::string name = it->attribute("name").value();
            const std::string parent = it->attribute("parent").as_string("Master");
            if (name.empty()) {
                error = where(it->offset_debug()) + "a <Group> needs a name";
                return nullptr;
            }
            // Master exists from the constructor on, so a file that lists it as a group fails
            // here.
            if (mixer->Group(name)) {
                error = where(it->offset_debug()) + "group '" + name + "' appears twice";
                return nullptr;
            }
            if (!mixer->Group(parent)) {
                ++it;
                continue;
            }
            const std::string parameter = it->attribute("parameter").value();
            if (!parameter.empty() && mixer->Parameter(parameter)) {
                error = where(it->offset_debug()) + "parameter '" + parameter + "' is exposed twice";
                return nullptr;
            }
            // Does not return null here: the name, parent and parameter conditions it refuses were
            // tested above, so g is used without a check.
            AudioMixerGroup* g = mixer->AddGroup(name, parent, parameter);
            const char* volume = it->attribute("volume").as_string("0");
            char* end = nullptr;
            const float dB = std::strtof(volume, &end);
            // The whole text must be a number: "-6dB" stops at the "d" and is refused. A missing
            // attribute counts as 0 dB.
            if (end == volume || *end != '\0') {
                error = where(it->offset_debug()) + "volume is not a number: '" + volume + "'";
                return nullptr;
            }
            g->volumeDb = Mathf::Clamp(dB, kMinDb, kMaxDb);
            it = pending.erase(it);
        }
        // A pass that placed nothing means that a parent is unknown or that groups form a circle;
        // without this test the loop would never end.
        if (pending.size() == before) {
            error = where(pending.front().offset_debug()) + "group '" +
                    pending.front().attribute("name").value() + "' has no parent group '" +
                    pending.front().attribute("parent").as_string("Master") + "'";
            return nullptr;
        }
    }
    return mixer;
}

} // namespace dv
