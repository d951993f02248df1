// What the locations ask of the game above them: travelling, a save by name, a character's dialog
// phase, a help message. The save manager, the characters and the display answer these; the asking code never
// includes them. Each is raised on the main thread and answered before the raise returns.
#pragma once

#include "engine/core/Event.h"

#include <string>

namespace Duskvane {

struct LocationRequests {
    /// Travel to the location at its jump point (a location save, then its load).
    static dv::Event<const std::string&, int>& OnTravelRequested();
    /// The same travel, keeping a copy of its save under the name (a story checkpoint the load
    /// list offers, replacing an older one).
    static dv::Event<const std::string&, int, const std::string&>& OnTravelWithCopyRequested();
    /// A save of the running game under the name ("gateFalse", a story checkpoint).
    static dv::Event<const std::string&>& OnSaveRequested();
    /// The character with the id is to talk from the dialog phase on.
    static dv::Event<const std::string&, int>& OnDialogPhaseRequested();
    /// The help panel is to show the text; and to hide whatever it shows.
    static dv::Event<const std::string&>& OnHelpTextRequested();
    static dv::Event<>& OnHideHelpTextRequested();
};

} // namespace Duskvane
