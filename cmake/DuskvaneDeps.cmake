# Third-party libraries, all from Debian 12 packages (see scripts/setup.sh).
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
# glTF models (engine/animation/GltfReader.cpp only)
pkg_check_modules(ASSIMP REQUIRED IMPORTED_TARGET assimp)
# ... whose JSON part is checked first with nlohmann's reader: the importer trusts its indices.
find_package(nlohmann_json REQUIRED)

# Bullet's CONFIG package is broken on Debian 12; the module mode works.
find_package(Bullet MODULE REQUIRED)

# Recast/Detour ship no CMake or pkg-config files.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)

# Debian's stb is linked (libstb.so) rather than compiled into the engine; OGG clips go through the
# Vorbis reference decoder.
find_path(STB_INCLUDE_DIR stb/stb_truetype.h PATHS /usr/include REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)

add_library(duskvane_deps_engine INTERFACE)
target_include_directories(duskvane_deps_engine SYSTEM INTERFACE
  ${BULLET_INCLUDE_DIRS} ${RECAST_INCLUDE_DIR}/recastnavigation ${STB_INCLUDE_DIR})
target_link_libraries(duskvane_deps_engine INTERFACE
  PkgConfig::PUGIXML PkgConfig::ASSIMP nlohmann_json::nlohmann_json OpenSSL::Crypto ${BULLET_LIBRARIES}
  ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY} ${STB_LIBRARY} PkgConfig::VORBISFILE
  Threads::Threads)
add_library(duskvane::deps_engine ALIAS duskvane_deps_engine)

add_library(duskvane_deps_game INTERFACE)
target_link_libraries(duskvane_deps_game INTERFACE PkgConfig::PUGIXML OpenSSL::Crypto)
add_library(duskvane::deps_game ALIAS duskvane_deps_game)

# The desktop front end only: window, input, sound (SDL2) and OpenGL entry points (libepoxy).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
add_library(duskvane_deps_frontend INTERFACE)
target_link_libraries(duskvane_deps_frontend INTERFACE PkgConfig::SDL2 PkgConfig::EPOXY)
add_library(duskvane::deps_frontend ALIAS duskvane_deps_frontend)
