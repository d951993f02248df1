/*
 * Forwards static navigation calls to the NavigationWorld of the current engine and holds no state
 * of its own. World() asks Engine::Current() afresh on each use, so no reference to a world is
 * kept between calls. The cache directory is the exception: it goes to NavMeshCache without
 * looking up an engine.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavigationWorld.h"

namespace dv {

namespace {
NavigationWorld& World() {
    return NavigationWorld::Of(Engine::Current());
}
} // namespace

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    return World().SamplePosition(source, maxDistance, areaMask, hit);
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    return World().CalculatePath(source, target, areaMask, path);
}

// Draws from the shared generator, so a call can advance the sequence that other gameplay code
// sees; pass a Random to the other overload for a separate, repeatable one.
bool NavMesh::RandomPoint(const Vector3& center, float radius, Vector3& result, int areaMask) {
    return RandomPoint(center, radius, result, Random::Global(), areaMask);
}

bool NavMesh::RandomPoint(const Vector3& center, float radius, Vector3& result, Random& random,
                          int areaMask) {
    return World().RandomPoint(center, radius, areaMask, random, result);
}

void NavMesh::SetAreaEnabled(int area, bool enabled) {
    World().SetAreaEnabled(area, enabled);
}

bool NavMesh::IsAreaEnabled(int area) {
    return World().IsAreaEnabled(area);
}

bool NavMesh::Build() {
    return World().EnsureMesh();
}

void NavMesh::Rebuild() {
    World().Rebuild();
}

const NavMeshBuildInfo& NavMesh::LastBuild() {
    return World().LastBuild();
}

void NavMesh::SetCacheDirectory(const std::filesystem::path& dir) {
    NavMeshCache::SetDirectory(dir);
}

} // namespace dv
