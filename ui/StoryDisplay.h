// Answers the story scripts' requests with the display: help texts, the help pointer, the minimap
// target, the death reason and the movement hints.
#pragma once

namespace Duskvane::StoryDisplay {

/// Subscribes once for the whole run; the handlers reach the current scene's display.
void Connect();

} // namespace Duskvane::StoryDisplay
