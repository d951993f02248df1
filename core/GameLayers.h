// The physics layers the game names, with the numbers scenes and templates are saved against.
// RegisterGameComponents() installs them before any asset is read, so layer names in data files
// resolve.
#pragma once

namespace Duskvane::GameLayers {

inline constexpr int Cave = 8;
inline constexpr int NPC = 9;
inline constexpr int Player = 10; ///< the player's body; triggers test the number
inline constexpr int Plant = 11;
inline constexpr int Items = 12;
inline constexpr int EnemyRagdoll = 13;
inline constexpr int NonCombatant = 14;
inline constexpr int Corpse = 15;
inline constexpr int AimCollider = 16;

/// Names the game's layers in the engine's table (idempotent).
void Install();

} // namespace Duskvane::GameLayers
