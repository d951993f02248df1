# Two folders, and a list of known upward includes of which one is gone from items/Bag.h.
set(DV_GAME_FOLDERS items ui)
set(DV_MAY_INCLUDE_items "")
set(DV_MAY_INCLUDE_ui items)
set(DV_MAY_INCLUDE_app ${DV_GAME_FOLDERS})
set(DV_KNOWN_UPWARD
  "items/Bag.h -> ui/GameUIManager.h"
  "items/Bag.h -> ui/InventoryScreen.h"
)
