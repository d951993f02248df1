// Every component class the game knows (the engine's and each game folder's list) and the names
// of the game's layers. The game, the tests, the benchmarks and the tools call it once at
// start-up, before they read any asset.
#pragma once

namespace Duskvane {

void RegisterGameComponents();

} // namespace Duskvane
