// What peaceful characters ask of the story, which sits above them: the phase now, the dialog
// variant a dialog schema speaks, and a notice after every change of phase (the last two through
// core/StoryPhase.h). The scene's story manager answers; the characters never include it.
#pragma once

#include "engine/core/Event.h"

#include <optional>
#include <string>

namespace Duskvane {

struct NonCombatantStory {
    /// Asks for the dialog variant of a schema; left empty when the story's table has no entry.
    static dv::Event<const std::string&, std::optional<int>&>& OnDialogVariantAsked();
    /// Raised by the story after every change of phase.
    static dv::Event<>& OnPhaseChanged();

    /// The current phase number, -1 when no story answers.
    static int CurrentPhase();
    static std::optional<int> DialogVariant(const std::string& schema);
};

} // namespace Duskvane
