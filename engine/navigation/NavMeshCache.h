// Baked navigation meshes on disk, keyed by a hash of everything a bake depends on (the triangles,
// the settings, the format), so that loading a scene again does not bake again. A damaged or
// foreign file is reported and treated as missing; writes replace a file whole or not at all. Anyone
// can recompute a file's hash, so every field and tile is checked against its bounds before Detour
// sees it.
#pragma once

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshData.h"

#include <filesystem>
#include <optional>
#include <string>

namespace dv {

class NavMeshGeometry;
struct NavMeshLayout;

class NavMeshCache {
public:
    /// The override if set, else Paths::DataDir()/navcache.
    static std::filesystem::path Directory();
    static void SetDirectory(const std::filesystem::path& dir); ///< empty = the default again

    /// Hex SHA-256 of the bake input.
    static std::string Key(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
    static std::filesystem::path FileFor(const std::string& key);

    static std::optional<NavMeshData> Load(const std::string& key);
    static bool Store(const std::string& key, const NavMeshData& data);

    /// The file format, for tests that damage files: magic, version, payload hash, payload.
    static std::string Serialize(const NavMeshData& data);
    /// The data when the bytes are a well-formed file whose grid and tiles pass Problem().
    static std::optional<NavMeshData> Deserialize(const std::string& bytes, std::string* error);

    /// Why Detour could not safely take `data` (an empty text when it can): limits, grid and every
    /// tile's header, polygons, links, detail meshes and bounding-volume tree against the tile's size.
    static std::string Problem(const NavMeshData& data);
    /// Why `data` is not a bake on `layout` (an empty text when it is): another origin, tile size or
    /// limits, or a tile outside the grid's cells.
    static std::string LayoutMismatch(const NavMeshData& data, const NavMeshLayout& layout);
};

} // namespace dv
