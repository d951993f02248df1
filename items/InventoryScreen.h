// The inventory panel: the bag, the belt and the three slots drawn into their cells, and the short
// help line under them. Only what the containers call so far - redrawing the cells' counts and icons
// and the help line; opening, selecting, the action buttons and the tutorial come with its own issue.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Managers.h"

#include <string>

namespace dv {
class GameObject;
class Text;
class Transform;
} // namespace dv

namespace Duskvane {

class InventoryScreen : public MyBehaviour {
public:
    static constexpr float noFreeSpaceMessageTime = 2.0f; ///< seconds of game time
    static constexpr const char* noFreeSpaceKey = "inventoryNoFreeSpace";

    static InventoryScreen* Instance() { return dv::Managers::Get<InventoryScreen>(); }

    /// Raised when the panel closes.
    dv::Event<> OnCloseInventory;

    /// Clears every cell, then shows each bag stack ("x" + count and its icon in cell "Slot" + (i + 1)),
    /// the three slots' icons and the belt items' icons.
    void DrawItems();
    /// The help line "inventoryNoFreeSpace" for 2 seconds.
    void ShowNoFreeSpaceMessage();
    /// Replaces any shown help line by `content` for `time` seconds of game time (it stands still
    /// while the game is frozen).
    void ShowInventoryHelp(const std::string& content, float time);
    /// Stops and hides the help line.
    void HideInventoryHelp();
    /// The help line's text while it is shown, else empty.
    std::string ShownHelp() const;

    static void Reflect(dv::TypeBuilder<InventoryScreen>& b);

    // Scene data.
    dv::Handle<dv::Text> inventoryMessage;  ///< the one-line help text
    dv::Handle<dv::Transform> bagContent;   ///< cells "Slot1".."Slot20" with "Count", "Icon", "Level"
    dv::Handle<dv::Transform> beltContent;  ///< cells "Slot1".."Slot10" with "Icon"
    dv::Handle<dv::Transform> slotsContent; ///< "Outfit", "Weapon1", "Weapon2", each with "Icon"

private:
    dv::Routine HelpCountdown(float time);

    dv::RoutineHandle helpRoutine;
};

} // namespace Duskvane
