/*
 * Each accessor keeps its event in a function-local static, created on the first call and returned
 * by reference. Raisers and listeners therefore share one object whichever of them calls first,
 * and no order of start-up between source files matters. Nothing is raised here.
 */
#include "story/StoryRequests.h"

namespace Duskvane {

dv::Event<const std::string&>& StoryRequests::OnShowHelpText() {
    static dv::Event<const std::string&> event;
    return event;
}

dv::Event<>& StoryRequests::OnHideAllHelpText() {
    static dv::Event<> event;
    return event;
}

dv::Event<bool>& StoryRequests::OnHelpPointerVisible() {
    static dv::Event<bool> event;
    return event;
}

dv::Event<const std::string&>& StoryRequests::OnHelpPointerAt() {
    static dv::Event<const std::string&> event;
    return event;
}

dv::Event<std::optional<dv::Vector3>>& StoryRequests::OnMinimapTarget() {
    static dv::Event<std::optional<dv::Vector3>> event;
    return event;
}

dv::Event<const std::string&>& StoryRequests::OnDeadReason() {
    static dv::Event<const std::string&> event;
    return event;
}

dv::Event<>& StoryRequests::OnMovementTutorial() {
    static dv::Event<> event;
    return event;
}

} // namespace Duskvane
