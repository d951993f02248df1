/*
 * Keeps the zone filled by comparing a running count with maxNPCSpawned each frame and starting at
 * most one spawn routine per frame. A routine reserves its place in the count first, then looks
 * for a point far enough from the player, and only then asks the spawner for a character. The
 * death handler passed to the spawner gives the place back, so the next Update refills it.
 * Entering an excluded phase destroys the characters carrying this zone's index and resets the
 * count.
 */
#include "characters/SpawnZone.h"

#include "characters/NPCController.h"
#include "characters/NPCSpawner.h"
#include "core/GameManager.h"
#include "core/StoryPhase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace Duskvane {

void SpawnZone::Reflect(dv::TypeBuilder<SpawnZone>& b) {
    b.Field("UniqueAreaIndex", &SpawnZone::UniqueAreaIndex)
        .Field("spawnedNPC", &SpawnZone::spawnedNPC)
        .Field("maxNPCSpawned", &SpawnZone::maxNPCSpawned)
        .Field("exclusionPhases", &SpawnZone::exclusionPhases);
}

void SpawnZone::Start() {
    // The token is kept because OnDestroy needs it to remove this subscription.
    phaseToken = StoryProgress::OnPhaseChanged().Add(this, &SpawnZone::OnPhaseChanged).id;
    if (GameManager* manager = GameManager::Instance()) player = manager->GetTransform().Parent();
    if (dv::Renderer* marker = cacheRenderer()) marker->SetEnabled(false);
    const dv::Vector3 scale = GetTransform().LocalScale();
    // Compared after rounding, so 10.2 and 10.4 pass as equal. A mismatch is only logged, and
    // RandomPosition goes on using x alone.
    if (std::nearbyint(scale.x) != std::nearbyint(scale.z))
        dv::Log::Error("Все значения скейла (x и z) зоны спавна ", GetGameObject().Name(),
                       " должны быть равны.");
    const auto zones = GetGameObject().GetScene().FindObjectsOfType<SpawnZone>();
    // The search finds this zone too, so a count above 1 means another zone shares the index.
    // RemoveAllInThisArea matches characters by that index alone, so it would also empty the other
    // zone.
    if (std::count_if(zones.begin(), zones.end(),
                      [&](const SpawnZone* z) { return z->UniqueAreaIndex == UniqueAreaIndex; }) > 1)
        dv::Log::Error(
            "На данной сцене обнаружены зоны спавна с таким же индексом. Возможны проблемы с загрузкой НПС с "
            "файла сохраненения.");
    StartRoutine(FirstFrameCheck());
}

void SpawnZone::OnDestroy() {
    StoryProgress::OnPhaseChanged().Remove(dv::EventToken{phaseToken});
}

dv::Routine SpawnZone::FirstFrameCheck() {
    // The subscription reports changes only, so the phase already in force is checked once here,
    // after the first frame.
    co_await dv::WaitForEndOfFrame();
    OnPhaseChanged();
}

void SpawnZone::OnPhaseChanged() {
    if (InExclusion()) RemoveAllInThisArea();
}

bool SpawnZone::InExclusion() const {
    const std::optional<StoryPhase> story = StoryProgress::CurrentPhase();
    if (!story || exclusionPhases.empty()) return false;
    const int phase = int(*story);
    return std::find(exclusionPhases.begin(), exclusionPhases.end(), phase) != exclusionPhases.end();
}

void SpawnZone::Update() {
    if (cannotSpawn || InExclusion()) return;
    if (CountAlreadySpawned < maxNPCSpawned) StartRoutine(SpawnRoutine());
}

std::optional<dv::Vector3> SpawnZone::RandomPosition() const {
    // The scale is a diameter: a scale of 20 gives a radius of 10. The flat offset's y becomes
    // world z, and the height comes from the navigation mesh hit.
    const float radius = GetTransform().LocalScale().x / 2;
    const dv::Vector2 offset = dv::Random::Global().InsideUnitCircle() * radius;
    const dv::Vector3 point = GetTransform().Position() + dv::Vector3(offset.x, 0, offset.y);
    dv::NavMeshHit hit;
    if (!dv::NavMesh::SamplePosition(point, hit)) return std::nullopt;
    return hit.position;
}

std::optional<dv::Vector3> SpawnZone::newNPCPosition() const {
    const auto point = RandomPosition();
    if (!point) return std::nullopt;
    const dv::Transform* root = player.Get();
    // A point at exactly 75 is still refused. Without a player the distance is not checked.
    if (root && dv::Vector3::Distance(root->Position(), *point) <= distanceToPlayerNoSpawn)
        return std::nullopt;
    return *point + dv::Vector3::up();
}

dv::Routine SpawnZone::SpawnRoutine() {
    // Counted before the first wait, so that Update sees the pending spawn and doesn't start
    // another for the same place.
    ++CountAlreadySpawned;
    std::optional<dv::Vector3> place = newNPCPosition();
    // One new random point is tried per frame for as long as the player is too near or the mesh
    // gives no hit.
    while (!place) {
        co_await dv::WaitNextFrame();
        co_await dv::WaitForEndOfFrame();
        place = newNPCPosition();
    }
    if (InExclusion()) co_return; // counted until the exclusion empties the zone
    NPCSpawner* spawner = NPCSpawner::Instance();
    dv::GameObject* spawned = nullptr;
    if (!spawnedNPC.empty() && spawner) {
        // The upper bound is excluded, so three kinds give an index from 0 to 2.
        const dv::TemplateRef& kind =
            spawnedNPC[size_t(dv::Random::Global().RangeExclusive(0, int(spawnedNPC.size())))];
        const std::string& path = kind.Path();
        // "NPC/wolf" gives "wolf". Without a slash, npos + 1 wraps to 0 and the whole path is the
        // id.
        const std::string id = path.substr(path.find_last_of('/') + 1);
        spawned = spawner->SpawnSingleCharacter(
            id, *place, dv::Vector3::zero(), nullptr, DateTime(), nullptr, dv::Vector3::zero(),
            dv::Quaternion::identity(), 0,
            [zone = dv::Handle<SpawnZone>(this)](NPCController& dead) {
                // The character can outlive the zone, so the handler holds a handle and does
                // nothing once the zone is gone.
                if (SpawnZone* z = zone.Get()) z->npc_CheckDead(dead);
            },
            UniqueAreaIndex, std::nullopt, 0, -1);
    }
    if (!spawned) {
        // A place that never fills would stop the zone for good.
        --CountAlreadySpawned;
        dv::Log::Error("spawn zone ", GetGameObject().Name(), " could not create a character",
                       spawner ? "" : " (the scene has no NPCSpawner)",
                       spawnedNPC.empty() ? " (no spawnedNPC)" : "");
        if (!spawner || spawnedNPC.empty())
            cannotSpawn = true; // nothing can ever fill it: stop trying every frame
    }
}

void SpawnZone::npc_CheckDead(NPCController&) {
    --CountAlreadySpawned;
}

void SpawnZone::RemoveAllInThisArea() {
    for (NPCController* npc : GetGameObject().GetScene().FindObjectsOfType<NPCController>())
        if (npc->SpawnZoneIndex() == UniqueAreaIndex) dv::GameObject::DestroyImmediate(&npc->GetGameObject());
    // Set to zero rather than lowered per character, because corpses destroyed above already left
    // the count when they died.
    CountAlreadySpawned = 0;
}

} // namespace Duskvane
