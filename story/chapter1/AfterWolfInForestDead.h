// Phase 2 in the forest: the way to the village on the minimap, the first fight's tips while the
// wolf lives, and the pointer on the attack button when it is close.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <string>

namespace Duskvane {

class NPCController;

class AfterWolfInForestDead : public dv::ComponentT<AfterWolfInForestDead, MyBehaviour> {
public:
    static constexpr float minDistanceToAttackButtonHelpPointer = 3.0f;

    // Scene data.
    dv::Handle<dv::GameObject> enterToVilage; ///< the way to the village
    std::string attackButtonTransform;        ///< the display's attack button, by name

    dv::Handle<NPCController> WolfController;

    void Start() override;
    static void Reflect(dv::TypeBuilder<AfterWolfInForestDead>& b) {
        b.Field("enterToVilage", &AfterWolfInForestDead::enterToVilage)
            .Field("attackButtonTransform", &AfterWolfInForestDead::attackButtonTransform);
    }

private:
    dv::Routine Tips();
    dv::Routine AttackPointer();
    bool WolfAlive() const;
};

} // namespace Duskvane
