# The game's folders, bottom layer first, and the folders each may include besides engine/ and
# itself (docs/architecture.md explains the order). The build compiles these folders and
# tests/check_layering.cmake enforces the table.
set(DV_GAME_FOLDERS core services text world items player characters story persistence ui menu)

set(DV_MAY_INCLUDE_core "")
set(DV_MAY_INCLUDE_services core)
set(DV_MAY_INCLUDE_text core services)
set(DV_MAY_INCLUDE_world core services text)
set(DV_MAY_INCLUDE_items core services text world)
set(DV_MAY_INCLUDE_player core services text world items)
set(DV_MAY_INCLUDE_characters core services text world items player)
set(DV_MAY_INCLUDE_story core services text world items player characters)
set(DV_MAY_INCLUDE_persistence core services text world items player characters story)
set(DV_MAY_INCLUDE_ui core services text world items player characters story persistence)
set(DV_MAY_INCLUDE_menu core services text world items player characters story persistence ui)
# The application assembles the game: it may include every folder.
set(DV_MAY_INCLUDE_app ${DV_GAME_FOLDERS})

# Upward includes that are still to be turned into events or moved down, as "file -> header".
# TODO(#22): empty this list.
set(DV_KNOWN_UPWARD
  "services/AnalyticsEventsHelper.h -> items/InventoryContent.h"
)
