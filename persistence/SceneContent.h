// What a save holds of a location beside the clock and the player's attributes: the inventory, the
// items lying on the ground, the fighting characters (and those sent ahead to other locations), the
// peaceful characters, the crops and the peaceful characters' dialog variants. Captured from the
// running scene into the document being saved; restored from a loaded document in the order the
// loader restores a location.
#pragma once

#include <string>

namespace Duskvane {

struct SaveDocument;

namespace SceneContent {

/// The five locations, in the order a new section lists them.
inline constexpr const char* locations[] = {"l1_vilage", "l2_forest", "l3_swamp", "l4_sawmill", "l5_cave"};

/// Gives every per-location section an element for each of the five locations (an old or
/// hand-made save may lack some, and a travel from there would then fail).
void AddMissingLocations(SaveDocument& document);

/// The dialog variants of the peaceful characters (the story's table).
void CaptureDialogPhases(SaveDocument& document);
void RestoreDialogPhases(const SaveDocument& document);

/// Slots, selected slot, bag and belt.
void CaptureInventory(SaveDocument& document);
/// Empties every container and destroys every item object of the scene (the ground's too), then
/// fills the slots, the bag and the belt as the document has them. The oldest layout has no belt
/// nor selected slot, and restores "ProvisionFood" like any other item.
void RestoreInventory(const SaveDocument& document);

/// The items lying in the scene (collider on) as the section of `location`.
void CaptureGroundItems(SaveDocument& document, const std::string& location);
/// The items of the loaded location's section, put on the ground (items are already destroyed).
void RestoreGroundItems(const SaveDocument& document);

/// The fighting characters of the scene as the section of `location`, and the characters sent
/// ahead to each other location behind that location's records. The characters themselves stay:
/// ForgetContinueCharacters removes them once the save is written.
void CaptureCharacters(SaveDocument& document, const std::string& location);
/// Destroys every fighting character of the scene and spawns the loaded location's records. A
/// record whose spawn zone the scene lacks is skipped and logged.
void RestoreCharacters(const SaveDocument& document);
/// Destroys the characters kept for other locations and empties their lists (after a save wrote them).
void ForgetContinueCharacters();

/// The crops of the scene's planting area as the section of `location` (a scene without one keeps
/// the section the document has).
void CaptureCrops(SaveDocument& document, const std::string& location);
void RestoreCrops(const SaveDocument& document);

/// The peaceful characters of the scene, each with where it is in its routine, as the section of
/// `location` (written after the other locations' sections).
void CaptureNonCombatants(SaveDocument& document, const std::string& location);
/// The peaceful characters of the loaded location, made from "NonCombatants/" + name with their
/// pose and routine state written in before they first run (those already in the scene go).
void RestoreNonCombatants(const SaveDocument& document);

} // namespace SceneContent

} // namespace Duskvane
