// Phase 5 in the village: back from the jail with three sprouts, the player plants them on the
// camp's field; a raider comes once the last is in the ground.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

#include <string>

namespace Duskvane {

class Planting : public dv::ComponentT<Planting, MyBehaviour> {
public:
    static constexpr const char* sproutsItemId = "nouse_sprouts_food_start_game";
    static constexpr dv::Vector3 enemyPosition{41.25f, 50.46f, 421.85f};

    // Scene data.
    std::string enemyPeopleName;
    std::string gateSecurityName;
    std::string inventoryButtonTransform; ///< the display's inventory button, by name

    void Start() override;
    void Update() override;
    static void Reflect(dv::TypeBuilder<Planting>& b) {
        b.Field("enemyPeopleName", &Planting::enemyPeopleName)
            .Field("gateSecurityName", &Planting::gateSecurityName)
            .Field("inventoryButtonTransform", &Planting::inventoryButtonTransform);
    }

private:
    void PlaceHelpPointer();
    void HideHelpPointers();
    /// True once every start sprout has left the bag; then the phase is over.
    bool CheckEnd();

    bool areaHelpStarted = false;
};

} // namespace Duskvane
