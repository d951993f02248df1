/*
 * Holds one shared event per kind of request, handed out by reference so that raisers and
 * listeners meet on the same object without knowing each other.
 */
#include "world/LocationRequests.h"

namespace Duskvane {

dv::Event<const std::string&, int>& LocationRequests::OnTravelRequested() {
    // Built on the first call, so subscribing during another file's static initialisation still
    // finds a live event.
    static dv::Event<const std::string&, int> event;
    return event;
}

dv::Event<const std::string&, int, const std::string&>& LocationRequests::OnTravelWithCopyRequested() {
    static dv::Event<const std::string&, int, const std::string&> event;
    return event;
}

dv::Event<const std::string&>& LocationRequests::OnSaveRequested() {
    static dv::Event<const std::string&> event;
    return event;
}

dv::Event<const std::string&, int>& LocationRequests::OnDialogPhaseRequested() {
    static dv::Event<const std::string&, int> event;
    return event;
}

dv::Event<const std::string&>& LocationRequests::OnHelpTextRequested() {
    static dv::Event<const std::string&> event;
    return event;
}

dv::Event<>& LocationRequests::OnHideHelpTextRequested() {
    static dv::Event<> event;
    return event;
}

} // namespace Duskvane
