// Two game days of the peaceful people of the village and of the swamp hamlet as a headless run
// plays them: each goes round several of its points, always on the navigation mesh and never
// inside a wall, and the state a save keeps of them, written back into new copies halfway,
// carries every routine on where it was.
#include "../engine/platform/TempDir.h"

#include "characters/NonCombatantController.h"
#include "core/GameLayers.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "world/GameTimeManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Duskvane::DateTime;
using Duskvane::NonCombatantController;
using Action = Duskvane::NonCombatantPoint::TypeActionOnPoint;

struct Location {
    const char* scene;
    std::vector<std::string> people;
};

void PrintTo(const Location& c, std::ostream* os) {
    *os << c.scene;
}
const Location locations[] = {
    {"l1_vilage",
     {"noncombatants_vilage_regular_1", "noncombatants_vilage_regular_2", "noncombatants_vilage_regular_3",
      "noncombatants_vilage_trader_1", "noncombatants_vilage_trader_2"}},
    {"l3_swamp", {"noncombatants_swamp_1", "noncombatants_swamp_2", "noncombatants_swamp_3"}},
};

/// What a save keeps of one of them.
struct Kept {
    std::string name;
    dv::Vector3 pos;
    dv::Quaternion rot;
    bool got = false;
    int index = -1;
    DateTime date;
};

class PeacefulVillage : public ::testing::TestWithParam<Location> {
protected:
    static constexpr float frame = 0.25f;
    /// The clock runs this many times its own pace (the clock's ticks plus as much again, five
    /// times over, each frame), so that two days take a few thousand frames; walking keeps its
    /// own speed, so a day holds fewer stays than in play.
    static constexpr int clockPace = 6;
    static constexpr int64_t day = 24 * 3600;

    void SetUp() override {
        dv::NavMesh::SetCacheDirectory(cache.path);
        Duskvane::GameLayers::Install();
        dv::Physics::ResetSettings();
        dv::Time::SetTimeScale(1);
        dv::Random::Global().InitState(5);
    }
    void TearDown() override {
        dv::Cursor::Reset();
        dv::NavMesh::SetCacheDirectory({});
    }

    NonCombatantController* Spawn(const std::string& name) {
        dv::GameObject* root = dv::Templates::Instantiate("NonCombatants/" + name);
        if (!root) return nullptr;
        root->SetName(name);
        return root->GetComponentInChildren<NonCombatantController>();
    }
    std::vector<NonCombatantController*> People() const {
        std::vector<NonCombatantController*> found;
        for (NonCombatantController* npc : engine.ActiveScene().FindObjectsOfType<NonCombatantController>())
            found.push_back(npc);
        return found;
    }
    static Kept Keep(const NonCombatantController& npc) {
        return {npc.TemplateName(), npc.GetTransform().Position(), npc.GetTransform().Rotation(),
                npc.gotPoint,       npc.currentPointIndex,         npc.endPointDate};
    }

    /// A problem with where `npc` stands now, or empty.
    static std::string WhereItStands(const NonCombatantController& npc) {
        const dv::Vector3 at = npc.GetTransform().Position();
        dv::NavMeshHit hit;
        if (!dv::NavMesh::SamplePosition(at, hit, 3.0f)) return "far from the navigation mesh";
        const float flat = std::hypot(hit.position.x - at.x, hit.position.z - at.z);
        if (flat > 0.6f || std::abs(hit.position.y - at.y) > 0.6f) return "off the navigation mesh";
        const uint32_t walls = 1u << 0; // "Default": houses, fences, rocks, trees
        for (dv::Collider* c : dv::Physics::OverlapSphere(at + dv::Vector3(0, 1.0f, 0), 0.25f, walls,
                                                          dv::QueryTriggerInteraction::Ignore))
            if (c->GetGameObject().GetComponentInParent<NonCombatantController>() == nullptr)
                return "inside " + c->GetGameObject().Name();
        return {};
    }

    TempDir cache;
    mutable dv::Engine engine;
};

TEST_P(PeacefulVillage, OverTwoGameDaysEachGoesRoundItsPointsOnTheMeshAndASaveHalfwayCarriesItOn) {
    const Location& here = GetParam();
    ASSERT_TRUE(dv::SceneManager::LoadScene(here.scene));
    engine.Step(frame);
    auto* clock = Duskvane::GameTimeManager::Instance();
    ASSERT_NE(clock, nullptr);
    clock->SetGameTime(*DateTime::FromParts(2027, 6, 21, 7, 0, 0));
    for (const std::string& name : here.people)
        ASSERT_NE(Spawn(name), nullptr) << name;

    std::map<std::string, std::set<int>> visited;
    std::map<std::string, std::string> problems;
    auto play = [&](DateTime until) {
        for (int f = 0; clock->GameTime() < until; ++f) {
            ASSERT_LT(f, 20000) << "the clock stands still";
            engine.Step(frame);
            clock->SetGameTimeWithoutNotify(
                clock->GameTime().AddSeconds(int64_t(frame * 29.5f * float(clockPace - 1))));
            if (f % 2 != 0) continue;
            for (NonCombatantController* npc : People()) {
                if (npc->gotPoint) visited[npc->TemplateName()].insert(npc->currentPointIndex);
                if (problems.count(npc->TemplateName())) continue;
                const std::string problem = WhereItStands(*npc);
                if (!problem.empty()) {
                    std::ostringstream where;
                    where << problem << " at " << npc->GetTransform().Position();
                    problems[npc->TemplateName()] = where.str();
                }
            }
        }
    };

    const DateTime start = clock->GameTime();
    play(start.AddSeconds(day));

    // Halfway: what a save keeps, written into fresh copies before they first run, as the loader does.
    std::vector<Kept> kept;
    for (NonCombatantController* npc : People()) {
        kept.push_back(Keep(*npc));
        dv::GameObject::DestroyImmediate(&npc->GetTransform().Parent()->GetGameObject());
    }
    ASSERT_EQ(kept.size(), here.people.size());
    for (const Kept& k : kept) {
        NonCombatantController* npc = Spawn(k.name);
        ASSERT_NE(npc, nullptr);
        npc->GetTransform().SetPosition(k.pos);
        npc->GetTransform().SetRotation(k.rot);
        npc->gotPoint = k.got;
        npc->currentPointIndex = k.index;
        npc->endPointDate = k.date;
    }
    engine.Step(frame);
    engine.Step(frame);
    for (const Kept& k : kept) {
        SCOPED_TRACE(k.name);
        NonCombatantController* npc = nullptr;
        for (NonCombatantController* candidate : People())
            if (candidate->TemplateName() == k.name) npc = candidate;
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->currentPointIndex, k.index) << "the same point";
        EXPECT_EQ(npc->gotPoint, k.got);
        // On its point it stays put; walking it has gone on for two frames at most.
        const float moved = dv::Vector3::Distance(npc->GetTransform().Position(), k.pos);
        EXPECT_LT(moved, k.got ? 0.05f : 2 * frame * 1.5f) << "where it was";
        if (k.got) {
            EXPECT_EQ(npc->endPointDate, k.date) << "the stay ends when it would have";
            const Action action = npc->CurrentPoint()->ActionOnPoint();
            const char* expected = action == Action::Sleeping  ? "StartSleeping"
                                   : action == Action::Sitting ? "StartSitting"
                                                               : "Stay";
            EXPECT_EQ(npc->animator->GetCurrentStateInfo(0).name, expected);
        } else {
            const auto* agent = npc->GetGameObject().GetComponent<dv::NavMeshAgent>();
            ASSERT_TRUE(agent->HasDestination()) << "it walks on";
            const dv::Vector3 target = npc->CurrentPoint()->GetTransform().Position();
            EXPECT_LT(std::hypot(agent->Destination().x - target.x, agent->Destination().z - target.z), 1.0f);
        }
    }

    play(start.AddSeconds(2 * day));
    for (const std::string& name : here.people) {
        EXPECT_GE(visited[name].size(), 3u) << name << " visits several of its points";
        EXPECT_EQ(problems[name], "") << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Locations, PeacefulVillage, ::testing::ValuesIn(locations),
                         [](const ::testing::TestParamInfo<Location>& info) {
                             return std::string(info.param.scene);
                         });

} // namespace
