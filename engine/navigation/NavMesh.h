// The game's entry to navigation: queries on the active scene's mesh (baked or loaded on first
// use) and control over baking. Every query answers "none" when the scene has no mesh.
#pragma once

#include "engine/math/Random.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

#include <filesystem>
#include <limits>

namespace dv {

struct NavMeshBuildInfo;

class NavMesh {
public:
    static constexpr int AllAreas = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// The mesh point nearest `source` within maxDistance (by default anywhere on the mesh).
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance = Infinity,
                               int areaMask = AllAreas);
    /// A path between points near the mesh; true only when it reaches the target (a partial path
    /// is still filled in, with its status).
    static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
    /// A point on the mesh within `radius` (measured flat) of `center`, reachable from the mesh
    /// point nearest it; from `random`, or the shared generator.
    static bool RandomPoint(const Vector3& center, float radius, Vector3& result, int areaMask = AllAreas);
    static bool RandomPoint(const Vector3& center, float radius, Vector3& result, Random& random,
                            int areaMask = AllAreas);

    /// Closes an area (0..15, NavMeshModifierVolume) to every query and agent until it is opened
    /// again or the scene is unloaded: a way shut for a while. Nothing is baked again.
    static void SetAreaEnabled(int area, bool enabled);
    static bool IsAreaEnabled(int area);

    /// Bakes (or loads) the active scene's mesh now rather than on first use; false if it has none.
    static bool Build();
    /// Forgets the mesh, to bake again after the static geometry changed.
    static void Rebuild();
    static const NavMeshBuildInfo& LastBuild();
    /// Where baked meshes are cached; empty = Paths::DataDir()/navcache.
    static void SetCacheDirectory(const std::filesystem::path& dir);
};

} // namespace dv
