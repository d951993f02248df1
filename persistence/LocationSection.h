// One location's element under `characters`, `items_on_scene`, `planted` or `nonCombatants`. Each
// save rewrites the section of the location being saved and copies the other locations' sections
// unchanged from the document loaded last; records appended to a copied section (characters sent
// there from elsewhere) are written behind what it already held.
#pragma once

#include "persistence/KeptElement.h"

#include <string>
#include <string_view>
#include <vector>

namespace Duskvane {

template <class Record> struct LocationSection {
    std::string location;        ///< the scene name ("l2_forest"), which is also the element's name
    std::vector<Record> records; ///< in document order
    KeptElement kept;            ///< set by the reader: the element as loaded, written back unchanged
    size_t keptRecords = 0;      ///< how many of `records` came from `kept`; the rest are appended
    /// False when the reader kept the element without reading its records (a load reads only the
    /// location it loads): `records` then holds only what was appended since.
    bool recordsRead = true;

    LocationSection() = default;
    LocationSection(std::string locationName, std::vector<Record> list = {})
        : location(std::move(locationName)), records(std::move(list)) {}

    /// Forgets the loaded element, so that the section is written from `records` alone.
    void Rewrite() {
        kept.Reset();
        keptRecords = 0;
        recordsRead = true;
    }
    /// The records that a write adds behind the kept element (all of them when nothing is kept).
    size_t FirstAppended() const { return kept.IsSet() ? keptRecords : 0; }
};

/// The section of `location`, or null.
template <class Record>
const LocationSection<Record>* FindLocation(const std::vector<LocationSection<Record>>& sections,
                                            std::string_view location) {
    for (const auto& section : sections)
        if (section.location == location) return &section;
    return nullptr;
}
template <class Record>
LocationSection<Record>* FindLocation(std::vector<LocationSection<Record>>& sections,
                                      std::string_view location) {
    for (auto& section : sections)
        if (section.location == location) return &section;
    return nullptr;
}

/// Where a save puts the section of the saved location among the copied ones: first under
/// `characters`, `items_on_scene` and `planted`, last under `nonCombatants`.
enum class SavedLocationPlace { First, Last };

/// The sections of a new save: `saved` (written from its records) and, in their old order, every
/// section of `loaded` for another location, unchanged.
template <class Record>
std::vector<LocationSection<Record>> ComposeLocations(LocationSection<Record> saved,
                                                      const std::vector<LocationSection<Record>>& loaded,
                                                      SavedLocationPlace place) {
    saved.Rewrite();
    const std::string savedLocation = saved.location;
    std::vector<LocationSection<Record>> sections;
    sections.reserve(loaded.size() + 1);
    if (place == SavedLocationPlace::First) sections.push_back(std::move(saved));
    for (const auto& section : loaded)
        if (section.location != savedLocation) sections.push_back(section);
    if (place == SavedLocationPlace::Last) sections.push_back(std::move(saved));
    return sections;
}

} // namespace Duskvane
