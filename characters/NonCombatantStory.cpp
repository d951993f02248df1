#include "characters/NonCombatantStory.h"

namespace Duskvane {

dv::Event<int&>& NonCombatantStory::OnCurrentPhaseAsked() {
    static dv::Event<int&> event;
    return event;
}

dv::Event<const std::string&, std::optional<int>&>& NonCombatantStory::OnDialogVariantAsked() {
    static dv::Event<const std::string&, std::optional<int>&> event;
    return event;
}

dv::Event<>& NonCombatantStory::OnPhaseChanged() {
    static dv::Event<> event;
    return event;
}

int NonCombatantStory::CurrentPhase() {
    int phase = -1;
    OnCurrentPhaseAsked().Invoke(phase);
    return phase;
}

std::optional<int> NonCombatantStory::DialogVariant(const std::string& schema) {
    std::optional<int> variant;
    OnDialogVariantAsked().Invoke(schema, variant);
    return variant;
}

} // namespace Duskvane
