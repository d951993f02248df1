#include "items/ChestModel.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane {

void ChestModel::Reflect(dv::TypeBuilder<ChestModel>& b) {
    b.Field("UniqueId", &ChestModel::UniqueId)
        .Field("IsFilledByRandom", &ChestModel::IsFilledByRandom)
        .Field("HoursToRefill", &ChestModel::HoursToRefill)
        .Field("Icon", &ChestModel::Icon)
        .Field("needToSave", &ChestModel::needToSave)
        .Field("refillSettings", &ChestModel::refillSettings)
        .Field("CurrentContent", &ChestModel::CurrentContent);
}

} // namespace Duskvane
