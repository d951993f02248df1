/*
 * Holds the two chest events as function-local statics: each is built on first use, and all
 * callers share the same one.
 */
#include "items/ChestRequests.h"

namespace Duskvane {

dv::Event<const std::string&, const std::string&, bool&>& ChestRequests::OnContainsAsked() {
    static dv::Event<const std::string&, const std::string&, bool&> event;
    return event;
}

dv::Event<const std::string&, const SerializedItem&>& ChestRequests::OnAddRequested() {
    static dv::Event<const std::string&, const SerializedItem&> event;
    return event;
}

} // namespace Duskvane
