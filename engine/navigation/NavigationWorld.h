// The navigation mesh of the active scene and the crowd of agents walking on it: one per engine,
// made on first use. The mesh is baked, or read from the cache, the first time something needs it
// in a scene, and dropped when the scene is unloaded. Agents move in AfterUpdate, by scaled time.
// Game code goes through NavMesh and NavMeshAgent; the rest of this interface is for them.
#pragma once

#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

#include <memory>
#include <string>

namespace dv {

class NavMeshAgent;

/// What the last bake or cache load of the scene's mesh did.
struct NavMeshBuildInfo {
    bool built = false;     ///< a mesh with walkable polygons exists
    bool fromCache = false; ///< read from the cache rather than baked
    double seconds = 0;     ///< time spent gathering, baking or loading
    size_t triangles = 0;   ///< input triangles
    size_t tiles = 0;
    size_t polygons = 0;
    std::string key; ///< cache key of the input
};

class NavigationWorld final : public EngineSystem {
public:
    NavigationWorld();
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    static NavigationWorld& Of(Engine& engine);
    static NavigationWorld* Find();

    void AfterUpdate() override;
    void SceneUnloading(Scene& scene) override;

    /// Bakes or loads the active scene's mesh unless that was done; false when it has none.
    bool EnsureMesh();
    /// Forgets the mesh; the next use bakes (or loads) it again and agents are placed anew.
    void Rebuild();
    const NavMeshBuildInfo& LastBuild() const;

    bool SamplePosition(const Vector3& source, float maxDistance, int areaMask, NavMeshHit& hit);
    bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
    bool RandomPoint(const Vector3& center, float radius, int areaMask, Random& random, Vector3& result);
    /// Opens or closes an area (0..15) to every query and agent of the scene, whatever their mask.
    void SetAreaEnabled(int area, bool enabled);
    bool IsAreaEnabled(int area) const;

    // For NavMeshAgent.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    bool RequestDestination(NavMeshAgent& agent);
    /// Walking to its destination, on a path found or being found (not stopped, not arrived).
    bool IsHeadingForDestination(const NavMeshAgent& agent) const;
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const Vector3& position);
    Vector3 AgentVelocity(const NavMeshAgent& agent) const;
    void SetAgentVelocity(NavMeshAgent& agent, const Vector3& velocity);
    float RemainingDistance(const NavMeshAgent& agent) const;
    bool PathPending(const NavMeshAgent& agent) const;
    bool HasPath(const NavMeshAgent& agent) const;
    bool IsOnNavMesh(const NavMeshAgent& agent) const;
    size_t AgentCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace dv
