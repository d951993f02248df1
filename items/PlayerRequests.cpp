/*
 * Function-local statics build each event on first use, so subscribers and raisers share one
 * object whatever the order of static initialisation. Reference parameters let a listener write
 * its answer into the caller's variable.
 */
#include "items/PlayerRequests.h"

namespace Duskvane {

dv::Event<std::optional<int>&>& PlayerRequests::OnMoneyAsked() {
    static dv::Event<std::optional<int>&> event;
    return event;
}

dv::Event<int>& PlayerRequests::OnMoneySetRequested() {
    static dv::Event<int> event;
    return event;
}

dv::Event<int&>& PlayerRequests::OnLuckAsked() {
    static dv::Event<int&> event;
    return event;
}

dv::Event<std::optional<PlayerRequests::HealthState>&>& PlayerRequests::OnHealthAsked() {
    static dv::Event<std::optional<HealthState>&> event;
    return event;
}

dv::Event<int>& PlayerRequests::OnHealthSetRequested() {
    static dv::Event<int> event;
    return event;
}

dv::Event<int&>& PlayerRequests::OnLevelAsked() {
    static dv::Event<int&> event;
    return event;
}

} // namespace Duskvane
