// The clock and the player's attributes as a save holds them: written into the document being
// saved and restored from a loaded one, in the order the loader restores a location (the clock
// first, then health, level, experience, satiety, the last sleep, points and attributes, the run
// meter, money, the marked levels).
#pragma once

namespace Duskvane {

struct SaveDocument;

/// The scene's clock, stats, run meter and last sleep into `document` (what the scene lacks is
/// left as the document has it).
void CapturePlayerState(SaveDocument& document);
/// The same from `document` into the scene; from the oldest layout only the clock, health,
/// interval and money, which is all it holds.
void RestorePlayerState(const SaveDocument& document);

} // namespace Duskvane
