// Baked navigation meshes on disk, keyed by a hash of everything a bake depends on (the triangles,
// the settings, the format), so that loading a scene again does not bake again. A damaged or
// foreign file is reported and treated as missing; writes replace a file whole or not at all.
#pragma once

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshData.h"

#include <filesystem>
#include <optional>
#include <string>

namespace dv {

class NavMeshGeometry;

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
    static std::optional<NavMeshData> Deserialize(const std::string& bytes, std::string* error);
};

} // namespace dv
