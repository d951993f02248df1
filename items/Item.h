// Base of everything the player can carry: the item component on an object made from the template
// "Items/" + ID. It says what the item is, what it is worth and in which condition it is; lying on
// the ground (collider and renderers on) it shines while the player is near.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace dv {
class Material;
}

namespace Duskvane::Behaviour::Inventory::Types {

class Item : public MyBehaviour {
public:
    static constexpr float shineDistance = 10.0f; ///< units from the player within which items shine
    static constexpr float shineSpeed = 1.0f;     ///< shine factor change per second

    /// Raised after every State assignment. A throwing handler is reported and all handlers are dropped.
    dv::Event<> OnStateChanged;
    std::string ID = "new_item"; ///< also the template name under "Items/"
    dv::TextureRef Icon;
    int Cost = 0; ///< price at full condition
    dv::Color shiningColorMin{0.898f, 0.85f, 0.698f, 1.0f};
    dv::Color shiningColorMax{0.56f, 0.56f, 0.56f, 1.0f};
    /// Own material instances of the object's renderers, collected when it is created.
    std::vector<std::shared_ptr<dv::Material>> itemMaterial;

    float State() const { return state; }
    void SetState(float value);

    /// Cost at the current condition, rounded down.
    virtual int GetCostWithState() const;
    /// Whether it may be dropped or sold; only quest items and sprouts may say no.
    virtual bool IsDroped() const { return true; }

    void Awake() override;

    static void Reflect(dv::TypeBuilder<Item>& b);

protected:
    float state = 1.0f; ///< condition, 0..1

private:
    dv::Routine Shine();
    float shineFactor = 0.0f;
    float shineDirection = 1.0f;
};

} // namespace Duskvane::Behaviour::Inventory::Types
