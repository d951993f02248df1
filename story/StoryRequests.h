// What story scripts ask of the display, which sits above them: help messages, the help pointer,
// the minimap target, the death reason, the movement hints. The interface answers each request
// before the raise returns; the scripts never include it.
#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <string>

namespace Duskvane {

struct StoryRequests {
    /// Types the text into the help line (replacing what it shows).
    static dv::Event<const std::string&>& OnShowHelpText();
    static dv::Event<>& OnHideAllHelpText();
    /// The help pointer shown or hidden.
    static dv::Event<bool>& OnHelpPointerVisible();
    /// The help pointer placed over the interface element of that name (a display button).
    static dv::Event<const std::string&>& OnHelpPointerAt();
    /// The minimap's target; none clears it.
    static dv::Event<std::optional<dv::Vector3>>& OnMinimapTarget();
    static dv::Event<const std::string&>& OnDeadReason();
    /// The popup that teaches moving and looking.
    static dv::Event<>& OnMovementTutorial();
};

} // namespace Duskvane
