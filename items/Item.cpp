/*
 * Keeps an item's condition and makes the item shine while the player is near. Awake gathers the
 * materials into itemMaterial and starts Shine, which wakes once a frame and gives them all one
 * colour. Its phase lives in shineFactor and shineDirection, so a shine that paused resumes where
 * it stopped.
 */
#include "items/Item.h"

#include "core/GameManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "items/InvokeReported.h"

#include <cmath>

namespace Duskvane::Behaviour::Inventory::Types {

void Item::Reflect(dv::TypeBuilder<Item>& b) {
    b.Field("ID", &Item::ID)
        .Field("Icon", &Item::Icon)
        .Field("Cost", &Item::Cost)
        .Field("shiningColorMin", &Item::shiningColorMin)
        .Field("shiningColorMax", &Item::shiningColorMax)
        .Field("state", &Item::state);
}

void Item::SetState(float value) {
    state = value;
    // The new value is stored before the listeners run, so they read it through State(), and it
    // stays in place when one of them throws.
    if (!InvokeReported(OnStateChanged)) OnStateChanged.Clear();
}

int Item::GetCostWithState() const {
    // A Cost of 25 at state 0.5 gives 12.5, so the result is 12.
    return int(std::floor(float(Cost) * state));
}

void Item::Awake() {
    itemMaterial.clear();
    for (dv::Renderer* renderer : GetGameObject().GetComponentsInChildren<dv::Renderer>(true)) {
        // Own instances of every slot, including those named only by the renderer's asset list, so
        // one item's shine touches no other object that shares its materials.
        renderer->GetMaterials();
        for (size_t i = 0, n = renderer->MaterialCount(); i < n; ++i)
            if (std::shared_ptr<dv::Material> own = renderer->SharedMaterialAt(i))
                itemMaterial.push_back(std::move(own));
    }
    // An object without materials starts no routine and so costs nothing per frame.
    if (!itemMaterial.empty()) StartRoutine(Shine());
}

dv::Routine Item::Shine() {
    while (true) {
        co_await dv::WaitNextFrame();
        const GameManager* player = GameManager::Instance();
        if (!player) continue;
        const float distance =
            dv::Vector3::Distance(player->GetTransform().Position(), GetTransform().Position());
        if (distance > shineDistance) continue;
        shineFactor += shineDirection * shineSpeed * dv::Time::DeltaTime();
        // Clamping before turning keeps the factor within 0..1 after a long frame: 0.9 plus a step
        // of 0.3 becomes 1, and the next frame counts down.
        if (shineFactor >= 1.0f) {
            shineFactor = 1.0f;
            shineDirection = -1.0f;
        } else if (shineFactor <= 0.0f) {
            shineFactor = 0.0f;
            shineDirection = 1.0f;
        }
        const dv::Color color = dv::Color::Lerp(shiningColorMin, shiningColorMax, shineFactor);
        for (const auto& material : itemMaterial)
            material->SetMainColor(color);
    }
}

} // namespace Duskvane::Behaviour::Inventory::Types
