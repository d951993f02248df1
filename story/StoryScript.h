// What the campaign's scripts share: finding the characters and the player, help messages in
// sequence, guiding the minimap, failing the game, saving and travelling, closing the exits and
// turning the player. Each script is a small component built from these.
#pragma once

#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dv {
class GameObject;
class Transform;
} // namespace dv

namespace dv {
struct Quaternion;
}

namespace Duskvane {

class NPCController;
class PeopleController;

namespace StoryScript {

/// A help text key and the seconds of game time it stays before the next.
using HelpStep = std::pair<const char*, float>;

/// The active character whose object bears the id, or null when it is not in the scene.
NPCController* FindCharacter(const std::string& id);
/// The person with the id, or null when there is none in the scene.
PeopleController* FindPerson(const std::string& id);
/// A character counts as alive when it is in the scene with health above 0.
bool IsAlive(const NPCController* character);
/// Sets the dialog phase of the person with the id; an absent person is skipped.
void SetDialogPhase(const std::string& id, int phase);

/// How the story spawns: no corpse items, the template's health, no spawn zone, money 0 unless
/// given. `guarding` gives a person a guarding state held at `guardPosition` facing `guardYaw`.
struct Spawn {
    std::string id{};
    dv::Vector3 position{};
    dv::Vector3 rotation{0, 0, 0}; ///< Euler degrees
    bool guarding = false;
    dv::Vector3 guardPosition{0, 0, 0};
    dv::Vector3 guardRotation{0, 0, 0}; ///< Euler degrees
    int dialogPhase = 0;
    std::optional<bool> aggression{};
    int money = 0;
};
/// The spawned character, or null (logged by the spawner) when it could not be made.
NPCController* SpawnCharacter(const Spawn& spawn);
/// Destroys the character with the id at once, so that later lookups and the save miss it.
void DestroyCharacter(const std::string& id);
/// The player's root: the parent of the game manager's object. Null without a game manager.
dv::Transform* PlayerRoot();

void ShowHelp(const std::string& key);
void HideAllHelp();
/// Shows each key in turn for its seconds (game time), then hides every help text.
dv::Routine HelpSequence(std::vector<HelpStep> steps, bool hideFirst = false);

void PointMinimap(std::optional<dv::Vector3> target);
void SetHelpPointer(bool visible, const std::string& interfaceElement = {});

/// Sets the death reason to the help text of `reasonKey` and fails the game.
void FailGame(const std::string& reasonKey);
/// A location save for `location` with the player at its jump point, then its load; with a
/// `copyName` the save is also kept under that name.
void Travel(const std::string& location, int jumpPoint, const std::string& copyName = {});
/// A save of the running game under `name`.
void NamedSave(const std::string& name);
/// Switches off every exit of the scene.
void CloseAllExits();
/// Turns the player's root about the vertical to face `target` (yaw only, 0..360).
void TurnPlayerTowards(const dv::Vector3& target);

} // namespace StoryScript
} // namespace Duskvane
