# The game's folders, bottom layer first, and the folders each may include besides engine/ and
# itself (docs/architecture.md explains the order). The build compiles these folders and
# tests/check_layering.cmake enforces the table.
set(DV_GAME_FOLDERS core text world items services player characters story persistence ui menu)

set(DV_MAY_INCLUDE_core "")
set(DV_MAY_INCLUDE_text core)
set(DV_MAY_INCLUDE_world core text)
set(DV_MAY_INCLUDE_items core text world)
set(DV_MAY_INCLUDE_services core text world items)
set(DV_MAY_INCLUDE_player core text world items services)
set(DV_MAY_INCLUDE_characters core text world items services player)
set(DV_MAY_INCLUDE_story core text world items services player characters)
set(DV_MAY_INCLUDE_persistence core text world items services player characters story)
set(DV_MAY_INCLUDE_ui core text world items services player characters story persistence)
set(DV_MAY_INCLUDE_menu core text world items services player characters story persistence ui)
# The application assembles the game: it may include every folder.
set(DV_MAY_INCLUDE_app ${DV_GAME_FOLDERS})

# Upward includes that are still to be turned into events or moved down, as "file -> header"
# (none left: add none).
set(DV_KNOWN_UPWARD)
