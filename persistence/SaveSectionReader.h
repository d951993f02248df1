// Inside persistence/ only: the records of a save's location sections, and the sections themselves.
// In the location being loaded a bad record stops the read like the game's load (except characters,
// which the load skips); in every other location it is skipped with a warning, because the load
// never reads those records, it only keeps their elements for the next save.
#pragma once

#include "persistence/CharacterRecord.h"
#include "persistence/ElementReader.h"
#include "persistence/GroundItemRecord.h"
#include "persistence/InventoryRecord.h"
#include "persistence/LocationSection.h"
#include "persistence/NonCombatantRecord.h"
#include "persistence/PlantRecord.h"

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace Duskvane {

class SaveSectionReader {
public:
    using Node = pugi::xml_node;

    /// What a bad record in the section of the location being loaded does.
    enum class InLoadedLocation { Fail, Skip };

    /// `everyLocation` false: only the loaded location's records are read, the others only kept.
    SaveSectionReader(const ElementReader& reader, bool everyLocation)
        : r_(reader), everyLocation_(everyLocation) {}

    CharacterRecord Character(Node element) const;
    /// The oldest layout: only "id", "pos", "rot" and "health" are read.
    CharacterRecord LegacyCharacter(Node element) const;
    GroundItemRecord GroundItem(Node element) const;
    NonCombatantRecord NonCombatant(Node element) const;
    PlantRecord Plant(Node element) const;
    /// `slots/`name: an empty id is an empty slot, which needs no condition.
    InventoryRecord::Slot Slot(Node slots, const char* name) const;
    /// Throws MissingElement unless `section` has the element of the location being loaded.
    void RequireLocation(Node section, const std::string& location) const;

    /// One section per child of `parent`, each kept for copying and (as asked) with its records read.
    template <class Record, class ReadRecord>
    std::vector<LocationSection<Record>> Locations(Node parent, std::string_view loadedLocation,
                                                   InLoadedLocation policy, ReadRecord read) const {
        std::vector<LocationSection<Record>> sections;
        for (Node location = parent.first_child(); location; location = location.next_sibling()) {
            if (location.type() != pugi::node_element) continue;
            LocationSection<Record> section(location.name());
            section.kept = r_.Keep(location);
            if (!everyLocation_ && section.location != loadedLocation) {
                section.recordsRead = false;
                sections.push_back(std::move(section));
                continue;
            }
            const bool strict = policy == InLoadedLocation::Fail && section.location == loadedLocation;
            section.records.reserve(size_t(std::distance(location.begin(), location.end())));
            for (Node element = location.first_child(); element; element = element.next_sibling()) {
                if (element.type() != pugi::node_element) continue;
                if (strict) {
                    section.records.push_back(read(element));
                    continue;
                }
                try {
                    section.records.push_back(read(element));
                } catch (const SaveError& e) {
                    r_.Warn(e.Reason() + "; skipped");
                }
            }
            section.keptRecords = section.records.size();
            sections.push_back(std::move(section));
        }
        return sections;
    }

private:
    /// "id", "pos", "rot" and "health": what every layout records of a character.
    CharacterRecord Pose(const ElementReader::Element& e) const;

    const ElementReader& r_;
    bool everyLocation_;
};

} // namespace Duskvane
