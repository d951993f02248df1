/*
 * Carries the questions of peaceful characters up to the story through events, so that neither
 * side needs the other's type.
 */
#include "characters/NonCombatantStory.h"

#include "core/StoryPhase.h"

namespace Duskvane {

dv::Event<const std::string&, std::optional<int>&>& NonCombatantStory::OnDialogVariantAsked() {
    static dv::Event<const std::string&, std::optional<int>&> event;
    return event;
}

dv::Event<>& NonCombatantStory::OnPhaseChanged() {
    return StoryProgress::OnPhaseChanged();
}

int NonCombatantStory::CurrentPhase() {
    const std::optional<StoryPhase> phase = StoryProgress::CurrentPhase();
    return phase ? int(*phase) : -1;
}

std::optional<int> NonCombatantStory::DialogVariant(const std::string& schema) {
    std::optional<int> variant;
    // A handler answers by filling variant, which is passed by reference; with no answer it stays
    // empty.
    OnDialogVariantAsked().Invoke(schema, variant);
    return variant;
}

} // namespace Duskvane
