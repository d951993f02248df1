#include "items/Item.h"

#include "services/AnalyticsEventsHelper.h"

#include <cmath>
#include <exception>

namespace Duskvane::Behaviour::Inventory::Types {

void Item::SetState(float value) {
    state = value;
    try {
        OnStateChanged.Invoke();
    } catch (const std::exception& e) {
        AnalyticsEventsHelper::LogException(e);
        OnStateChanged.Clear();
    } catch (...) {
        AnalyticsEventsHelper::LogException(std::current_exception());
        OnStateChanged.Clear();
    }
}

int Item::GetCostWithState() const { return int(std::floor(float(Cost) * state)); }

} // namespace Duskvane::Behaviour::Inventory::Types
