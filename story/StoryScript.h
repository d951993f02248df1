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

namespace Duskvane {

class NPCController;

namespace StoryScript {

/// A help text key and the seconds of game time it stays before the next.
using HelpStep = std::pair<const char*, float>;

/// The active character whose object bears the id, or null when it is not in the scene.
NPCController* FindCharacter(const std::string& id);
/// A character counts as alive when it is in the scene with health above 0.
bool IsAlive(const NPCController* character);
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
/// A location save for `location` with the player at its jump point, then its load.
void Travel(const std::string& location, int jumpPoint);
/// A save of the running game under `name`.
void NamedSave(const std::string& name);
/// Switches off every exit of the scene.
void CloseAllExits();
/// Turns the player's root about the vertical to face `target` (yaw only, 0..360).
void TurnPlayerTowards(const dv::Vector3& target);

} // namespace StoryScript
} // namespace Duskvane
