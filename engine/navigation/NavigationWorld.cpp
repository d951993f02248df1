// The Detour side of navigation: the scene's mesh, the query object for nearest points and paths,
// and a DetourCrowd for the agents. Agents are placed lazily (the mesh may not exist yet when they
// wake) and keep their destination across being switched off, a rebuild or a warp.
#include "engine/navigation/NavigationWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OnDemandSystem.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSurface.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace dv {

namespace detail {

// What the world remembers about one agent. The agent points back here through record_, so records
// are held by unique_ptr and keep their address when the vector grows or is compacted.
struct AgentRecord {
    NavMeshAgent* agent = nullptr;
    int index = -1; ///< in the crowd; -1 while not placed
    // Place is retried on each update while it fails; this keeps the warning to one until the
    // agent has been placed.
    bool warnedOffMesh = false;
    uint64_t version = 0; ///< the transform as the crowd last left it
    bool stopped = false; ///< isStopped as applied
    bool arrived = false; ///< stopped at the destination
    Vector3 target;       ///< the destination snapped onto the mesh
    // The parameters last given to the crowd, compared with fresh ones to notice edits to the
    // agent.
    dtCrowdAgentParams applied{};
};

} // namespace detail

using detail::AgentRecord;

namespace {

constexpr int kMaxAgents = 256;
// Size of the path search's node pool. Detour indexes nodes with 16 bits, so this is as large as
// it goes.
constexpr int kQueryNodes = 65535;
// A path through more polygons than this is cut short, which CalculatePath then reports as
// partial.
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxCorners = 256;
// The least arrival distance, so that an agent with a stopping distance of 0 can still count as
// arrived.
constexpr float kArrivalEpsilon = 0.01f;
constexpr float kPlacementReach = 2.0f; ///< how far off the mesh an agent may stand when placed

/// Frees a Detour object with its own function when the owning pointer goes.
template <auto Free> struct FreeWith {
    template <class T> void operator()(T* p) const { Free(p); }
};

Vector3 FromDt(const float* v) {
    return {v[0], v[1], v[2]};
}

// Area n is bit n, so 8 means area 3 alone, and -1 becomes 0xFFFF, which is all 16 areas.
unsigned short IncludeFlags(int areaMask) {
    return static_cast<unsigned short>(areaMask & 0xFFFF);
}

// Detour takes its random source as a plain function without a context argument, so RandomPoint
// passes the caller's generator through this pointer. It is set just for the duration of that
// call.
thread_local Random* g_random = nullptr;
float NextRandom() {
    // Detour wants values below 1; the cap is the largest float under 1, in case the generator
    // returns 1 itself.
    return std::min(g_random->Value(), 0.99999994f);
}

// The states between asking for a target and having a path to it.
bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float FlatDistance(const Vector3& a, const Vector3& b) {
    return Vector3(a.x - b.x, 0, a.z - b.z).Magnitude();
}

} // namespace

// The mesh with the objects that work on it. The query and the crowd point into the mesh, so they
// are declared after it and are destroyed before it.
struct NavigationWorld::Impl {
    // NoMesh remembers a failed or empty bake, so that it is not tried again on each call; Drop
    // leads back to Unbuilt.
    enum class State { Unbuilt, Ready, NoMesh };
    State state = State::Unbuilt;
    std::unique_ptr<dtNavMesh, FreeWith<dtFreeNavMesh>> mesh;
    std::unique_ptr<dtNavMeshQuery, FreeWith<dtFreeNavMeshQuery>> query;
    std::unique_ptr<dtCrowd, FreeWith<dtFreeCrowd>> crowd;
    Bounds bounds; ///< of the mesh's tiles
    NavMeshBuildInfo info;
    // A removed agent leaves a null slot until the next Update, so loops over this list must allow
    // for null.
    std::vector<std::unique_ptr<AgentRecord>> agents;
    unsigned short enabledAreas = 0xFFFF; ///< bits of the areas open to queries and agents

    // Combines the caller's mask with the open areas: mask -1 while area 2 is closed gives 0xFFFB.
    // A polygon passes if it shares at least one bit.
    dtQueryFilter Filter(int areaMask) const {
        dtQueryFilter filter;
        filter.setIncludeFlags(IncludeFlags(areaMask) & enabledAreas);
        return filter;
    }
    // Agents use filter 0, because ParamsOf leaves their filter type at zero. Without a crowd
    // nothing is lost: Load calls this again once there is one.
    void ApplyAreasToCrowd() {
        if (crowd) crowd->getEditableFilter(0)->setIncludeFlags(enabledAreas);
    }

    // Crowd indices die with the crowd, so the records are marked as not placed first. They keep
    // their agents, and the first Update on the next mesh places them again. The mesh goes last
    // because the crowd and the query refer to it.
    void Drop() {
        for (auto& a : agents)
            if (a) a->index = -1;
        crowd.reset();
        query.reset();
        mesh.reset();
        state = State::Unbuilt;
    }

    // Builds mesh, query and crowd from the bytes, in that order since the later two need the
    // mesh. On failure the members may be half filled; the caller must then load again or give up
    // the mesh, and must not set Ready.
    bool Load(const NavMeshData& data) {
        mesh.reset(dtAllocNavMesh());
        dtNavMeshParams params{};
        // Copies three floats starting at x, so Vector3 must hold x, y and z next to each other.
        std::memcpy(params.orig, &data.origin.x, sizeof params.orig);
        params.tileWidth = data.tileWidth;
        params.tileHeight = data.tileHeight;
        params.maxTiles = data.maxTiles;
        params.maxPolys = data.maxPolysPerTile;
        if (!mesh || dtStatusFailed(mesh->init(&params))) return false;
        bool first = true;
        // Starts from zero because a rejected cache file may already have counted some tiles
        // before the baked data is loaded.
        info.polygons = 0;
        for (const std::string& tile : data.tiles) {
            // DT_TILE_FREE_DATA hands the block to the mesh, which frees it with dtFree, so it
            // must come from dtAlloc and not point into the string. If addTile fails the block
            // still belongs to this function.
            auto* copy = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
            if (!copy) return false;
            std::memcpy(copy, tile.data(), tile.size());
            dtTileRef ref = 0;
            if (dtStatusFailed(mesh->addTile(copy, int(tile.size()), DT_TILE_FREE_DATA, 0, &ref))) {
                dtFree(copy);
                return false;
            }
            const dtMeshHeader* header = mesh->getTileByRef(ref)->header;
            info.polygons += size_t(header->polyCount);
            const Bounds tileBounds = Bounds::FromMinMax(FromDt(header->bmin), FromDt(header->bmax));
            if (first)
                bounds = tileBounds;
            else
                bounds.Encapsulate(tileBounds);
            first = false;
        }
        info.tiles = data.tiles.size();
        query.reset(dtAllocNavMeshQuery());
        if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) return false;
        crowd.reset(dtAllocCrowd());
        // The largest agent radius the crowd is set up for, 4, is also the upper clamp in
        // ParamsOf; change them together.
        if (!crowd || !crowd->init(kMaxAgents, 4.0f, mesh.get())) return false;
        // Detour's default tries 75 velocities per agent and frame, most of a crowd's cost; three
        // refinements instead of five (45 tries) steer round one another just as well.
        dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
        avoidance.adaptiveDepth = 3;
        crowd->setObstacleAvoidanceParams(0, &avoidance);
        // Areas may have been closed before there was a crowd to tell.
        ApplyAreasToCrowd();
        return true;
    }

    // Bakes or loads on first use, on the calling thread, and afterwards just reports the outcome.
    // The order is cache, then bake; a cached mesh with the wrong layout or one that Detour
    // refuses falls through to the bake.
    bool EnsureMesh() {
        if (state != State::Unbuilt) return state == State::Ready;
        const auto started = std::chrono::steady_clock::now();
        Scene& scene = Engine::Current().ActiveScene();
        NavMeshBuildSettings settings;
        if (auto* surface = scene.FindObjectOfType<NavMeshSurface>()) settings = surface->settings;
        const NavMeshGeometry geometry = NavMeshGeometry::Collect(scene, settings.layerMask);
        info = NavMeshBuildInfo{};
        info.triangles = geometry.TriangleCount();
        // Set before the work so that each early return below leaves the failure remembered. Ready
        // replaces it at the very end.
        state = State::NoMesh;
        if (geometry.Empty()) {
            Log::Info("scene '", scene.Name(), "' has no walkable geometry: no navigation mesh");
            return false;
        }
        info.key = NavMeshCache::Key(geometry, settings);
        std::optional<NavMeshData> data = NavMeshCache::Load(info.key);
        if (NavMeshLayout layout; data && NavMeshBuilder::Layout(geometry, settings, layout)) {
            if (std::string mismatch = NavMeshCache::LayoutMismatch(*data, layout); !mismatch.empty()) {
                Log::Warning("navigation cache ", NavMeshCache::FileFor(info.key).string(), " holds ",
                             mismatch, "; baking again");
                data.reset();
            }
        }
        info.fromCache = data.has_value();
        if (data && !Load(*data)) {
            Log::Warning("cached navigation mesh ", NavMeshCache::FileFor(info.key).string(),
                         " rejected; baking again");
            data.reset();
            info.fromCache = false;
        }
        if (!data) {
            NavMeshData baked;
            std::string error;
            if (!NavMeshBuilder::Build(geometry, settings, baked, &error)) {
                Log::Error("navigation mesh of scene '", scene.Name(), "' not baked: ", error);
                mesh.reset();
                return false;
            }
            if (!Load(baked)) {
                Log::Error("navigation mesh of scene '", scene.Name(), "' baked but not loadable");
                mesh.reset();
                return false;
            }
            // Stored after it has loaded, so data that Detour refused does not reach the cache. A
            // failed write is not an error here: the mesh in memory is usable, and a later run can
            // bake again.
            NavMeshCache::Store(info.key, baked);
        }
        info.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // A mesh without polygons loads successfully but cannot answer queries, so the state stays
        // NoMesh.
        info.built = info.polygons > 0;
        if (!info.built) {
            Log::Info("scene '", scene.Name(), "' has nothing an agent can walk on: no navigation mesh");
            return false;
        }
        state = State::Ready;
        return true;
    }

    // ---- queries -------------------------------------------------------------------------

    bool Nearest(const Vector3& source, const float* extents, const dtQueryFilter& filter, dtPolyRef& ref,
                 Vector3& point) const {
        float nearest[3];
        ref = 0;
        // Detour reports success with a zero reference when the box holds no matching polygon, so
        // both are tested. The extents are half sizes about the source.
        if (dtStatusFailed(query->findNearestPoly(&source.x, extents, &filter, &ref, nearest)) || !ref)
            return false;
        point = FromDt(nearest);
        return true;
    }

    /// The nearest mesh point with no limit but maxDistance: boxes grow until one finds a polygon,
    /// then one box as large as that distance makes sure nothing nearer hides in a corner.
    bool Sample(const Vector3& source, float maxDistance, int areaMask, dtPolyRef& ref,
                Vector3& point) const {
        const dtQueryFilter filter = Filter(areaMask);
        // No point of the mesh is farther than this: the way to the bounds plus their diagonal.
        // With the source 10 outside bounds of diagonal 30 it is 40.
        const float reachAll =
            Vector3::Distance(source, bounds.ClosestPoint(source)) + bounds.size().Magnitude();
        // An infinite maxDistance is replaced by this finite reach, as the boxes need a real size
        // to stop at.
        const float limit = std::min(std::isfinite(maxDistance) ? maxDistance : reachAll, reachAll);
        // Written as a negation so that NaN is turned away along with negative values.
        if (!(limit >= 0)) return false;
        float e = std::min(2.0f, limit);
        for (;;) {
            // The box is at least 2 up and down even for a small maxDistance; a point found too
            // far away is refused by the distance check below.
            const float extents[3] = {e, std::max(e, 2.0f), e};
            if (Nearest(source, extents, filter, ref, point)) {
                const float d = Vector3::Distance(source, point);
                // A box of half size 2 can find a point in its corner 3.4 away while one 2.5 away
                // along x lies outside it. Searching again with the found distance covers that
                // nearer one.
                if (d > e) {
                    const float exact[3] = {d, d, d};
                    Nearest(source, exact, filter, ref, point);
                }
                return Vector3::Distance(source, point) <= maxDistance;
            }
            if (e >= limit) return false;
            // With a limit of 40 the half sizes run 2, 8, 32, 40, and the search gives up after
            // the last.
            e = std::min(e * 4, limit);
        }
    }

    // ---- agents --------------------------------------------------------------------------

    static dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) {
        dtCrowdAgentParams p{};
        p.radius = std::clamp(a.radius, 0.01f, 4.0f);
        p.height = std::max(a.height, 0.01f);
        p.maxAcceleration = std::max(a.acceleration, 0.0f);
        p.maxSpeed = std::max(a.speed, 0.0f);
        p.collisionQueryRange = p.radius * 12;
        p.pathOptimizationRange = p.radius * 30;
        p.separationWeight = 2;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        return p;
    }

    // Compares the four values read from the agent; the others are constants or follow from the
    // radius.
    static bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
        return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
               a.maxSpeed == b.maxSpeed;
    }

    // Puts an agent that has no crowd index onto the nearest mesh point and resumes its
    // destination. It needs a loaded mesh. On failure the index stays -1, so Update tries again
    // next time.
    bool Place(AgentRecord& rec, const Vector3& at) {
        NavMeshAgent& a = *rec.agent;
        dtPolyRef ref = 0;
        Vector3 point;
        // The position includes baseOffset, so it is taken off before the search and added back
        // below: with an offset of 1, an agent at y 1.2 is looked for at 0.2. The mask of -1 still
        // leaves out closed areas.
        if (!Sample(at - Vector3(0, a.baseOffset, 0), std::max(kPlacementReach, a.height), -1, ref, point)) {
            if (!rec.warnedOffMesh)
                Log::Warning("agent '", a.GetGameObject().Name(),
                             "' is not close enough to the navigation mesh");
            rec.warnedOffMesh = true;
            return false;
        }
        rec.applied = ParamsOf(a);
        rec.index = crowd->addAgent(&point.x, &rec.applied);
        // The crowd returns -1 when its slots are used up.
        if (rec.index < 0) {
            Log::Warning("agent '", a.GetGameObject().Name(), "' not placed: more than ", kMaxAgents,
                         " agents");
            return false;
        }
        rec.warnedOffMesh = false;
        rec.stopped = a.isStopped;
        if (a.updatePosition) a.GetTransform().SetPosition(point + Vector3(0, a.baseOffset, 0));
        // Read after SetPosition, or the world's own write would look like a move by script in
        // Update.
        rec.version = a.GetTransform().Version();
        if (a.hasDestination_) Request(rec);
        return true;
    }

    // Snaps the destination onto the mesh from any distance and sends the agent there. True for a
    // stopped agent means the target was found and noted; Update makes the request again once
    // isStopped is cleared.
    bool Request(AgentRecord& rec) {
        rec.arrived = false;
        if (rec.index < 0) return false;
        dtPolyRef ref = 0;
        Vector3 target;
        if (!Sample(rec.agent->destination_, std::numeric_limits<float>::infinity(), -1, ref, target))
            return false;
        rec.target = target;
        if (rec.agent->isStopped) return true; // walks once it may
        return crowd->requestMoveTarget(rec.index, ref, &target.x);
    }

    // Clearing the target leaves the current velocities in place, so the agent would coast on
    // without zeroing them. The agent must have a crowd index.
    void Halt(AgentRecord& rec) {
        crowd->resetMoveTarget(rec.index);
        dtCrowdAgent* ca = crowd->getEditableAgent(rec.index);
        dtVset(ca->vel, 0, 0, 0);
        dtVset(ca->nvel, 0, 0, 0);
        dtVset(ca->dvel, 0, 0, 0);
    }

    // Measures along the path where there is one and in a straight line otherwise: from the
    // transform while not placed, and from the crowd's position while a path is pending or the
    // agent has halted.
    float Remaining(const AgentRecord& rec) const {
        const NavMeshAgent& a = *rec.agent;
        if (!a.hasDestination_) return 0;
        if (rec.index < 0 || !crowd) return Vector3::Distance(a.GetTransform().Position(), a.destination_);
        const dtCrowdAgent* ca = crowd->getAgent(rec.index);
        const Vector3 pos = FromDt(ca->npos);
        // Halt has cleared the crowd's target for arrived and stopped agents, so the snapped
        // target kept in the record is used. A pending one is measured to the destination as it
        // was asked for.
        if (rec.arrived || rec.stopped || ca->targetState != DT_CROWDAGENT_TARGET_VALID)
            return Vector3::Distance(pos, rec.arrived || rec.stopped ? rec.target : a.destination_);
        float d = 0;
        Vector3 from = pos;
        // Adds up the legs: from (0, 0, 0) over corners (3, 0, 0) and (3, 0, 4) it is 3 + 4 = 7.
        for (int i = 0; i < ca->ncorners; ++i) {
            const Vector3 corner = FromDt(&ca->cornerVerts[i * 3]);
            d += Vector3::Distance(from, corner);
            from = corner;
        }
        // Only a few corners are known ahead; past them the rest is estimated as a straight line.
        if (ca->ncorners == 0 || !(ca->cornerFlags[ca->ncorners - 1] & DT_STRAIGHTPATH_END))
            d += Vector3::Distance(from, FromDt(ca->targetPos));
        return d;
    }

    void Turn(NavMeshAgent& a, const Vector3& velocity, float dt) {
        const Vector3 flat(velocity.x, 0, velocity.z);
        // Below a speed of 0.01 the agent keeps its heading; so short a vector gives no dependable
        // direction, and zero gives none.
        if (flat.SqrMagnitude() < 1e-4f) return;
        Transform& t = a.GetTransform();
        t.SetRotation(
            Quaternion::RotateTowards(t.Rotation(), Quaternion::LookRotation(flat), a.angularSpeed * dt));
    }

    // Runs in three steps: bring the crowd in line with what scripts changed on the agents,
    // advance the crowd, then write positions and rotations back. It needs a ready mesh.
    void Update(float dt) {
        // Removed agents are swept out here, before the loops below dereference each slot.
        std::erase_if(agents, [](auto& a) { return !a; });
        for (auto& rp : agents) {
            AgentRecord& rec = *rp;
            NavMeshAgent& a = *rec.agent;
            if (rec.index < 0) {
                Place(rec, a.GetTransform().Position());
                continue;
            }
            // Moved by script since the crowd last placed it: it continues from there.
            if (a.updatePosition && a.GetTransform().Version() != rec.version) {
                crowd->removeAgent(rec.index);
                rec.index = -1;
                Place(rec, a.GetTransform().Position());
                if (rec.index < 0) continue;
            }
            const dtCrowdAgentParams p = ParamsOf(a);
            // The agent's fields can be edited at any time, so they are compared on each update
            // and passed on if they differ.
            if (!SameParams(p, rec.applied)) {
                rec.applied = p;
                crowd->updateAgentParameters(rec.index, &rec.applied);
            }
            // Halt drops the target, so resuming has to request it again. An agent that had
            // already arrived stays where it is.
            if (a.isStopped != rec.stopped) {
                rec.stopped = a.isStopped;
                if (rec.stopped)
                    Halt(rec);
                else if (a.hasDestination_ && !rec.arrived)
                    Request(rec);
            }
            // One without a target (stopped, arrived or never sent) holds still: the others steer
            // round it, and it is not worth the search for a way out of their path, which costs
            // most of the crowd's step and only made it drift.
            dtCrowdAgent* ca = crowd->getEditableAgent(rec.index);
            // Follows the stop and resume step because that can change the target state. Starting
            // from the applied flags brings avoidance back as soon as there is a target again.
            ca->params.updateFlags =
                ca->targetState == DT_CROWDAGENT_TARGET_NONE
                    ? static_cast<unsigned char>(rec.applied.updateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE)
                    : rec.applied.updateFlags;
        }
        // With a zero time step the crowd stands still, but positions are still written back
        // below.
        if (dt > 0) crowd->update(dt, nullptr);
        for (auto& rp : agents) {
            AgentRecord& rec = *rp;
            if (rec.index < 0) continue;
            NavMeshAgent& a = *rec.agent;
            const dtCrowdAgent* ca = crowd->getAgent(rec.index);
            // Arrival is judged after the step and only with a valid path, so a straight-line
            // estimate for a pending one cannot end the walk early.
            if (a.hasDestination_ && !rec.arrived && !rec.stopped &&
                ca->targetState == DT_CROWDAGENT_TARGET_VALID &&
                Remaining(rec) <= std::max(a.stoppingDistance, kArrivalEpsilon)) {
                rec.arrived = true;
                Halt(rec);
                // Without a stopping distance it ends exactly on the destination, as the game expects
                // "remaining <= stopping distance" to come true; the step is below the epsilon.
                if (a.stoppingDistance < kArrivalEpsilon)
                    dtVcopy(crowd->getEditableAgent(rec.index)->npos, &rec.target.x);
            }
            Transform& t = a.GetTransform();
            if (a.updatePosition) t.SetPosition(FromDt(ca->npos) + Vector3(0, a.baseOffset, 0));
            if (a.updateRotation && dt > 0) Turn(a, FromDt(ca->vel), dt);
            // Taken after the writes above, so that the next Update sees only changes made by
            // others.
            rec.version = t.Version();
        }
    }
};

// -----------------------------------------------------------------------------------------------

NavigationWorld::NavigationWorld() : impl_(std::make_unique<Impl>()) {}

NavigationWorld::~NavigationWorld() {
    // May outlive its engine: the agents left as their objects died, so none is touched here.
}

NavigationWorld& NavigationWorld::Of(Engine& engine) {
    return OnDemandSystem<NavigationWorld>(engine);
}

// Null without a current engine, so the caller must check the result.
NavigationWorld* NavigationWorld::Find() {
    return Engine::HasCurrent() ? Engine::Current().FindSystem<NavigationWorld>() : nullptr;
}

void NavigationWorld::AfterUpdate() {
    // With an empty agent list the mesh is not touched, so a scene without agents does not bake
    // from here.
    if (impl_->agents.empty() || !impl_->EnsureMesh()) return;
    impl_->Update(Time::DeltaTime());
}

// Unlike Rebuild, this also clears the build info and reopens closed areas. Agent records are left
// in place; RemoveAgent takes them out.
void NavigationWorld::SceneUnloading(Scene&) {
    impl_->Drop();
    impl_->info = NavMeshBuildInfo{};
    impl_->enabledAreas = 0xFFFF; // the next scene starts with every area open
}

// Works before a mesh exists, since the bits are kept here and applied on load. Closing area 3
// turns 0xFFFF into 0xFFF7; numbers outside 0 to 15 are ignored.
void NavigationWorld::SetAreaEnabled(int area, bool enabled) {
    if (area < 0 || area > 15) return;
    const auto bit = static_cast<unsigned short>(1u << area);
    impl_->enabledAreas =
        static_cast<unsigned short>(enabled ? impl_->enabledAreas | bit : impl_->enabledAreas & ~bit);
    impl_->ApplyAreasToCrowd();
}

bool NavigationWorld::IsAreaEnabled(int area) const {
    return area >= 0 && area <= 15 && (impl_->enabledAreas & (1u << area)) != 0;
}

bool NavigationWorld::EnsureMesh() {
    return impl_->EnsureMesh();
}

// Only discards the mesh. The next query, or the next update with agents, builds it again; closed
// areas stay closed.
void NavigationWorld::Rebuild() {
    impl_->Drop();
}

const NavMeshBuildInfo& NavigationWorld::LastBuild() const {
    return impl_->info;
}

// The result is reset first, so a failed call leaves hit false and no old position behind.
bool NavigationWorld::SamplePosition(const Vector3& source, float maxDistance, int areaMask,
                                     NavMeshHit& hit) {
    hit = NavMeshHit{};
    if (!impl_->EnsureMesh()) return false;
    dtPolyRef ref = 0;
    Vector3 point;
    if (!impl_->Sample(source, maxDistance, areaMask, ref, point)) return false;
    unsigned short flags = 0;
    // A polygon's flags hold its area bits, which is why they can be returned as the mask.
    impl_->mesh->getPolyFlags(ref, &flags);
    hit.position = point;
    hit.distance = Vector3::Distance(source, point);
    hit.mask = flags;
    hit.hit = true;
    return true;
}

// Finds the polygons from start to end, then pulls a straight line through them to get the
// corners. It returns true for a complete path alone; a partial one returns false but still fills
// in its corners and status.
bool NavigationWorld::CalculatePath(const Vector3& source, const Vector3& target, int areaMask,
                                    NavMeshPath& path) {
    path = NavMeshPath{};
    if (!impl_->EnsureMesh()) return false;
    const dtQueryFilter filter = impl_->Filter(areaMask);
    // Both ends must lie near the mesh, as an agent standing there would.
    const float extents[3] = {kPlacementReach, kPlacementReach * 2, kPlacementReach};
    dtPolyRef startRef = 0, endRef = 0;
    Vector3 start, end;
    if (!impl_->Nearest(source, extents, filter, startRef, start) ||
        !impl_->Nearest(target, extents, filter, endRef, end))
        return false;
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    const dtStatus status = impl_->query->findPath(startRef, endRef, &start.x, &end.x, &filter, polys.data(),
                                                   &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    // Partial if Detour says the goal was not reached, or if the list ends on another polygon, as
    // it does when the path did not fit.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[size_t(count - 1)] != endRef;
    // Moves the end to the point of the last polygon nearest the target; otherwise the corners
    // would lead to a place outside the polygons found.
    if (partial) impl_->query->closestPointOnPoly(polys[size_t(count - 1)], &target.x, &end.x, nullptr);
    std::vector<float> corners(kMaxCorners * 3);
    int cornerCount = 0;
    if (dtStatusFailed(impl_->query->findStraightPath(&start.x, &end.x, polys.data(), count, corners.data(),
                                                      nullptr, nullptr, &cornerCount, kMaxCorners)))
        return false;
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(FromDt(&corners[size_t(i) * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return !partial;
}

// Draws points round the mesh point nearest the centre until one lies within the radius. It gives
// up after 16 draws, so false can also mean bad luck where little of the mesh is inside the
// circle.
bool NavigationWorld::RandomPoint(const Vector3& center, float radius, int areaMask, Random& random,
                                  Vector3& result) {
    // The negated test turns away a NaN radius as well as a negative one.
    if (!impl_->EnsureMesh() || !(radius >= 0)) return false;
    dtPolyRef startRef = 0;
    Vector3 start;
    if (!impl_->Sample(center, std::numeric_limits<float>::infinity(), areaMask, startRef, start))
        return false;
    const dtQueryFilter filter = impl_->Filter(areaMask);
    g_random = &random;
    // Detour picks among polygons touching the circle; a point from the part outside is drawn again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        dtPolyRef ref = 0;
        float point[3];
        if (dtStatusFailed(impl_->query->findRandomPointAroundCircle(startRef, &start.x, radius, &filter,
                                                                     NextRandom, &ref, point)))
            break;
        // Measured from the caller's centre, not the snapped start, and without height. If the
        // mesh begins 3 to the side of the centre and the radius is 2, no draw passes.
        if (FlatDistance(FromDt(point), center) <= radius) {
            result = FromDt(point);
            g_random = nullptr;
            return true;
        }
    }
    // Cleared on this way out too, so the pointer does not outlast the caller's generator.
    g_random = nullptr;
    return false;
}

// Adding twice does nothing. Placing waits for Update or a request, as there may be no mesh yet.
// The record keeps a plain pointer, so the agent must be removed before it dies.
void NavigationWorld::AddAgent(NavMeshAgent& agent) {
    if (agent.record_) return;
    auto rec = std::make_unique<AgentRecord>();
    rec->agent = &agent;
    agent.record_ = rec.get();
    impl_->agents.push_back(std::move(rec));
}

void NavigationWorld::RemoveAgent(NavMeshAgent& agent) {
    AgentRecord* rec = agent.record_;
    if (!rec) return;
    if (rec->index >= 0 && impl_->crowd) impl_->crowd->removeAgent(rec->index);
    agent.record_ = nullptr;
    // Empties the slot without erasing it, so other entries keep their positions; Update compacts
    // the list later.
    for (auto& a : impl_->agents)
        if (a.get() == rec) a.reset();
}

// Reads destination_ from the agent, so the caller has to set it first. An agent not yet placed is
// placed at once, without waiting for the next update.
bool NavigationWorld::RequestDestination(NavMeshAgent& agent) {
    AgentRecord* rec = agent.record_;
    if (!rec) return false;
    if (rec->index < 0 && impl_->EnsureMesh()) impl_->Place(*rec, agent.GetTransform().Position());
    return rec->index >= 0 && impl_->Request(*rec);
}

bool NavigationWorld::IsHeadingForDestination(const NavMeshAgent& agent) const {
    const AgentRecord* rec = agent.record_;
    // isStopped is asked as well as the record, which learns of a change only in the next Update.
    if (!rec || rec->index < 0 || !impl_->crowd || rec->arrived || rec->stopped || agent.isStopped)
        return false;
    const unsigned char state = impl_->crowd->getAgent(rec->index)->targetState;
    return state == DT_CROWDAGENT_TARGET_VALID || Pending(state);
}

// Halts the agent in the crowd but leaves its hasDestination_ alone; while that stays set, placing
// the agent again would send it off again.
void NavigationWorld::ResetPath(NavMeshAgent& agent) {
    AgentRecord* rec = agent.record_;
    if (!rec || rec->index < 0) return;
    rec->arrived = false;
    impl_->Halt(*rec);
}

// Gives up the old crowd slot and places the agent at the mesh point near position, with its
// destination requested again. If that fails it is left unplaced, and Update tries from its
// transform.
bool NavigationWorld::Warp(NavMeshAgent& agent, const Vector3& position) {
    AgentRecord* rec = agent.record_;
    if (!rec || !impl_->EnsureMesh()) return false;
    if (rec->index >= 0) impl_->crowd->removeAgent(rec->index);
    rec->index = -1;
    return impl_->Place(*rec, position);
}

Vector3 NavigationWorld::AgentVelocity(const NavMeshAgent& agent) const {
    const AgentRecord* rec = agent.record_;
    if (!rec || rec->index < 0 || !impl_->crowd) return Vector3::zero();
    return FromDt(impl_->crowd->getAgent(rec->index)->vel);
}

void NavigationWorld::SetAgentVelocity(NavMeshAgent& agent, const Vector3& velocity) {
    AgentRecord* rec = agent.record_;
    if (!rec || rec->index < 0 || !impl_->crowd) return;
    dtCrowdAgent* ca = impl_->crowd->getEditableAgent(rec->index);
    // Sets the current and the chosen velocity alike, so the two agree until the next crowd step
    // works out new ones.
    dtVcopy(ca->vel, &velocity.x);
    dtVcopy(ca->nvel, &velocity.x);
}

float NavigationWorld::RemainingDistance(const NavMeshAgent& agent) const {
    const AgentRecord* rec = agent.record_;
    return rec ? impl_->Remaining(*rec) : 0.0f;
}

bool NavigationWorld::PathPending(const NavMeshAgent& agent) const {
    const AgentRecord* rec = agent.record_;
    return rec && rec->index >= 0 && impl_->crowd && Pending(impl_->crowd->getAgent(rec->index)->targetState);
}

// False while the path is still pending and after arrival, so it is not the opposite of
// PathPending.
bool NavigationWorld::HasPath(const NavMeshAgent& agent) const {
    const AgentRecord* rec = agent.record_;
    return rec && rec->index >= 0 && impl_->crowd && !rec->arrived &&
           impl_->crowd->getAgent(rec->index)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

// A placed agent can still be off the mesh: the crowd marks it invalid when it finds no polygon
// under it.
bool NavigationWorld::IsOnNavMesh(const NavMeshAgent& agent) const {
    const AgentRecord* rec = agent.record_;
    return rec && rec->index >= 0 && impl_->crowd &&
           impl_->crowd->getAgent(rec->index)->state != DT_CROWDAGENT_STATE_INVALID;
}

// Skips the null slots that removed agents leave until the next Update, so the list's size would
// be too high.
size_t NavigationWorld::AgentCount() const {
    return size_t(
        std::count_if(impl_->agents.begin(), impl_->agents.end(), [](auto& a) { return a != nullptr; }));
}

} // namespace dv
