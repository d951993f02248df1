// What automation scripts read of the running game (the story phase, the player's health and
// items, living characters) and where their console commands go.
#pragma once

namespace dv {
class AutomationRunner;
}

namespace Duskvane {

/// Gives the runner the game's values, its player object ("PlayerRig") and the console (the
/// window's, when the scene has one).
void ConnectAutomation(dv::AutomationRunner& runner);

} // namespace Duskvane
