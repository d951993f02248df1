/*
 * Checks a save that has already been read against the game's content and returns what it finds as
 * lines of text instead of throwing. SaveVerifier::Problems goes through the location name, the
 * inventory and then the records of the location to load, and carries on after a finding, so one
 * call gathers them all. Check does the item lookups and appends to the list that Problems owns.
 * During static initialisation the file also registers a check of the new-game template, which
 * sends that template through the reader and the same Problems.
 */
#include "persistence/SaveVerifier.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/AssetValidator.h"
#include "engine/scene/Templates.h"
#include "persistence/SaveError.h"
#include "persistence/SaveFiles.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveWriter.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Duskvane {

namespace {

// Names are compared exactly, so the spelling here has to match the saves. Keep the array size
// equal to the number of names: a spare entry would be an empty view, and IsLocation would then
// accept an empty name.
constexpr std::array<std::string_view, 5> locations = {"l1_vilage", "l2_forest", "l3_swamp", "l4_sawmill",
                                                       "l5_cave"};

// The AI state classes a character can be in. The AI will create them by name from its own
// registry; until it exists, this is the list a save is checked against.
constexpr std::array<std::string_view, 11> stateClasses = {
    "PeopleIdleState",
    "PeopleTargetConvergenceState",
    "PeopleAttackAfterIdleState",
    "GuardingState",
    "ConvergenceGuardingState",
    "PeopleAttackAfterGuardingState",
    "DeadState",
    "BeastIdleState",
    "BeastPacificWalk",
    "BeastTargetConvergence",
    "BeastAttack",
};

// Never restored by the current load, so its template is not needed.
constexpr std::string_view provisionFoodItemId = "ProvisionFood";

// Keeps a reference to the caller's list, which must outlive it.
class Check {
public:
    explicit Check(std::vector<std::string>& problems) : problems_(problems) {}

    // `where` opens the message and tells which part of the save named the item. An empty id gets
    // its own message and stops there, since a lookup of "Items/" alone would say nothing useful.
    void Item(std::string_view id, std::string_view where) {
        if (id.empty()) {
            problems_.push_back(std::string(where) + " names an item without an id");
            return;
        }
        // Only the existence of the template is tested: the id "Rope" needs a template named
        // "Items/Rope".
        if (!dv::Templates::Find("Items/" + std::string(id)))
            problems_.push_back(std::string(where) + " names the item \"" + std::string(id) +
                                "\", which has no template \"Items/" + std::string(id) + "\"");
    }

private:
    std::vector<std::string>& problems_;
};

// A new game starts from the template, so a template the game cannot load is broken content.
void CheckNewGameTemplate(dv::LoadReport& report) {
    // The name with its extension is only for messages; the asset lookup below takes it without.
    const std::string file = std::string(SaveFiles::NewGameTemplate) + ".xml";
    std::optional<std::string> text = dv::AssetDatabase::FindText(SaveFiles::NewGameTemplate);
    if (!text) {
        report.Error(file, 0, "the new-game template is missing");
        return;
    }
    try {
        // Both calls can throw SaveError, so both stand inside the try. No Records argument is
        // given, so the records of every location in the template are read, not just those of the
        // starting one.
        const SaveDocument document = SaveReader::FromXml(SaveWriter::CompactXml(*text, file), file);
        // Stricter than a load: a record that the reader merely skips with a warning counts as an
        // error in the template.
        for (const std::string& warning : document.warnings)
            report.Error(file, 0, warning);
        for (const std::string& problem : SaveVerifier::Problems(document))
            report.Error(file, 0, problem);
    } catch (const SaveError& e) {
        report.Error(file, 0, e.Reason());
    }
}

// A call at namespace scope needs a variable to initialise. The comma operator runs AddCheck and
// then yields true, and the variable itself is not read.
[[maybe_unused]] const bool newGameTemplateChecked =
    (dv::AssetValidator::AddCheck("new-game template", CheckNewGameTemplate), true);

} // namespace

bool SaveVerifier::IsLocation(std::string_view name) {
    return std::find(locations.begin(), locations.end(), name) != locations.end();
}

// Accepts two spellings of a state: a class name from the list, or an older save's number that
// LegacyStateName can turn into one.
bool SaveVerifier::IsLoadableState(std::string_view stateText) {
    return std::find(stateClasses.begin(), stateClasses.end(), stateText) != stateClasses.end() ||
           CharacterRecord::LegacyStateName(stateText).has_value();
}

// The lines come in the order of the checks below. An unknown location does not end the run; the
// inventory is still checked.
std::vector<std::string> SaveVerifier::Problems(const SaveDocument& d) {
    std::vector<std::string> problems;
    const std::string& loc = d.world.loc;
    if (!IsLocation(loc))
        problems.push_back("the location to load \"" + loc + "\" is not a location of the game");
    // A legacy load does not skip the provision food, so in a legacy save it needs its template
    // like any other item.
    const bool filterFood = !d.IsLegacy();

    Check check(problems);
    // An empty slot is valid and is passed over before Check::Item could report its missing id.
    const auto slot = [&](const InventoryRecord::Slot& s, const char* name) {
        if (!s.IsEmpty()) check.Item(s.id, std::string("slots/") + name);
    };
    slot(d.inventory.outfit, "outfit");
    slot(d.inventory.slot1, "slot1");
    slot(d.inventory.slot2, "slot2");
    // The index counts skipped food as well: with food at 0 and an unknown item at 1, the message
    // names bag stack 1.
    for (size_t i = 0; i < d.inventory.bag.size(); ++i)
        if (!filterFood || d.inventory.bag[i].id != provisionFoodItemId)
            check.Item(d.inventory.bag[i].id, "bag stack " + std::to_string(i));
    // The food exception does not apply to the belt.
    for (size_t i = 0; i < d.inventory.belt.size(); ++i)
        check.Item(d.inventory.belt[i], "belt item " + std::to_string(i));

    // Only the section of the location to load is looked at; a bad item in another location is not
    // reported. No section means nothing to check.
    if (const auto* items = FindLocation(d.itemsOnScene, loc))
        for (size_t i = 0; i < items->records.size(); ++i)
            if (!filterFood || items->records[i].id != provisionFoodItemId)
                check.Item(items->records[i].id, "items_on_scene/" + loc + " item " + std::to_string(i));
    // Plants are looked up by name among the same "Items/" templates as the items.
    if (const auto* plants = FindLocation(d.planted, loc))
        for (size_t i = 0; i < plants->records.size(); ++i)
            check.Item(plants->records[i].name, "planted/" + loc + " plant " + std::to_string(i));
    // Beasts are passed over, as the reader takes a state text for persons only.
    if (const auto* characters = FindLocation(d.characters, loc))
        for (const CharacterRecord& c : characters->records)
            if (c.IsPerson() && !IsLoadableState(c.st))
                problems.push_back("the person \"" + c.id + "\" in " + loc + " is in the state \"" + c.st +
                                   "\": It's impossible to convert legacy state with serialized value " +
                                   c.st);
    return problems;
}

} // namespace Duskvane
