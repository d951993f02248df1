// Phase 1 in the forest: the wolf comes, and the game keeps a checkpoint of the moment.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"

namespace Duskvane {

class SpawnMonsterInForest : public dv::ComponentT<SpawnMonsterInForest, MyBehaviour> {
public:
    static constexpr const char* WolfInForestName = "WolfInForest";
    static constexpr const char* saveName = "findingVilage";

    dv::Handle<dv::GameObject> afterWoldInForestDead; ///< scene data: the next phase's behaviour

    void Start() override;
    static void Reflect(dv::TypeBuilder<SpawnMonsterInForest>& b) {
        b.Field("afterWoldInForestDead", &SpawnMonsterInForest::afterWoldInForestDead);
    }
};

} // namespace Duskvane
