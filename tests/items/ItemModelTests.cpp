/*
 * Checks single items: their price and condition, whether they may be used or dropped, and how
 * they glow on the ground. The plain tests build items as local objects without a scene, while the
 * others place them in the ItemsScene fixture. For the glow, a renderer is put on an object before
 * the item, because the item collects its materials as it is added. Fixed 0.02 s steps then drive
 * the colour, and the tests compare the item's own material instances with the shared ones they
 * came from.
 */
#include "engine/render/RenderAssets.h"
#include "items/Melee.h"
#include "items/NoUse.h"
#include "items/Outfit.h"
#include "items/Provision.h"
#include "items/Ranged.h"
#include "items/Sprout.h"
#include "tests/items/ItemsTestScene.h"
#include "tests/services/AnalyticsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using DuskvaneTest::ItemsScene;
using DuskvaneTest::LogCapture;
namespace Types = Duskvane::Behaviour::Inventory::Types;

namespace {

struct CostCase {
    int cost;
    float state;
    int expected;
};

// GoogleTest finds this overload by the argument's type and uses it to show a failing case as
// readable values, such as "cost 25 at condition 0.5".
void PrintTo(const CostCase& c, std::ostream* os) {
    *os << "cost " << c.cost << " at condition " << c.state;
}

class CostWithCondition : public ::testing::TestWithParam<CostCase> {};

// The fraction is cut off, not rounded to the nearest: 25 at 0.5 is 12.5 and gives 12, and 3 at
// 0.99 is 2.97 and gives 2.
TEST_P(CostWithCondition, IsTheFullCostTimesTheConditionRoundedDown) {
    Types::Item item;
    item.Cost = GetParam().cost;
    item.SetState(GetParam().state);
    EXPECT_EQ(item.GetCostWithState(), GetParam().expected);
}

// Besides the fractions, the table covers full condition, a worn-out item and a free one. The pair
// 1000 and 0.999 guards against a float product slipping to 998.
INSTANTIATE_TEST_SUITE_P(Prices, CostWithCondition,
                         ::testing::Values(CostCase{25, 0.5f, 12}, CostCase{25, 1.0f, 25},
                                           CostCase{25, 0.0f, 0}, CostCase{3, 0.99f, 2},
                                           CostCase{1000, 0.999f, 999}, CostCase{0, 0.5f, 0}));

TEST(ItemCondition, RaisesTheChangeEventOnEveryAssignment) {
    Types::Item item;
    std::vector<float> seen;
    // The listener reads the condition back from the item, so the test also proves that the new
    // value is stored before the event goes out. The repeated 0.5 shows that equal values are not
    // filtered.
    item.OnStateChanged.Add([&] { seen.push_back(item.State()); });
    item.SetState(0.5f);
    item.SetState(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.5f}));
}

// The exception stays inside SetState: the new value is kept and the message goes to the error
// log. The second listener is not reached, and since the whole list is dropped, the later
// assignment doesn't reach it either.
TEST(ItemCondition, AThrowingListenerIsReportedAndEveryListenerIsDropped) {
    Types::Item item;
    int calls = 0;
    item.OnStateChanged.Add([] { throw std::runtime_error("bar is gone"); });
    item.OnStateChanged.Add([&] { ++calls; });
    LogCapture log;
    item.SetState(0.4f);
    EXPECT_EQ(item.State(), 0.4f);
    EXPECT_TRUE(log.Contains(dv::LogLevel::Error, "bar is gone"));
    item.SetState(0.3f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(item.OnStateChanged.Empty());
}

TEST(ItemDefaults, StartAtFullConditionWithTheirShiningColours) {
    Types::Item item;
    EXPECT_EQ(item.ID, "new_item");
    EXPECT_EQ(item.State(), 1.0f);
    EXPECT_EQ(item.shiningColorMin, dv::Color(0.898f, 0.85f, 0.698f, 1.0f));
    EXPECT_EQ(item.shiningColorMax, dv::Color(0.56f, 0.56f, 0.56f, 1.0f));
    EXPECT_TRUE(Types::NoUse().IsDroped());
    EXPECT_TRUE(Types::Sprout().IsDroped());
}

TEST(ItemDropping, OnlyQuestItemsAndSproutsMaySayNo) {
    Types::NoUse quest;
    quest.isDroped = false;
    Types::Sprout sprout;
    sprout.isDroped = false;
    // Asked through the base class, as code holding a plain Item does, so the answer has to come
    // from the derived class's flag. Melee and provision items answer yes.
    const Types::Item& asQuest = quest;
    const Types::Item& asSprout = sprout;
    EXPECT_FALSE(asQuest.IsDroped());
    EXPECT_FALSE(asSprout.IsDroped());
    EXPECT_TRUE(Types::Melee().IsDroped());
    EXPECT_TRUE(Types::Provision().IsDroped());
}

TEST(RangedWeapon, PicksEachOfItsAttackSoundsAndNoneWhenItHasNone) {
    Types::Ranged bow;
    // With no sounds there is nothing to pick from, and an empty reference must come back instead
    // of a read from an empty list.
    EXPECT_TRUE(bow.GetRandomClip().Empty());
    bow.audioClipsAttack = {dv::SoundRef("Sounds/a"), dv::SoundRef("Sounds/b"), dv::SoundRef("Sounds/c")};
    std::set<std::string> picked;
    // With an even pick among three sounds, the chance that 200 draws miss one of them is
    // negligible, so the random choice doesn't make the test unsteady.
    for (int i = 0; i < 200; ++i)
        picked.insert(bow.GetRandomClip().Path());
    EXPECT_EQ(picked, (std::set<std::string>{"Sounds/a", "Sounds/b", "Sounds/c"}));
}

using ProvisionUse = ItemsScene;

// Both conditions are tried on their own: 99 is the last health that still counts as hurt, and an
// item that heals 0 is refused even at 50.
TEST_F(ProvisionUse, IsAvailableOnlyWhenItHealsAndThePlayerIsHurt) {
    auto* food = Ground<Types::Provision>("ProvisionFood");
    food->HealthRecovery = 15;
    stats->SetHealth(99);
    EXPECT_TRUE(food->AviableToUse());
    stats->SetHealth(100);
    EXPECT_FALSE(food->AviableToUse());
    stats->SetHealth(50);
    food->HealthRecovery = 0;
    EXPECT_FALSE(food->AviableToUse());
}

// Keeps hold of the shared material, so a test can tell a change on the item's own instance from
// one that leaks to other renderers.
class GroundShine : public ItemsScene {
protected:
    // The material must be on the renderer before the item is added, because the item takes its
    // instances at that moment. Black lies far from both shining colours, so a tint is easy to
    // see.
    Types::Item* ShiningItem(const dv::Vector3& position) {
        dv::GameObject* object = engine.ActiveScene().CreateGameObject("shiny", collection);
        object->GetTransform().SetPosition(position);
        auto* renderer = object->AddComponent<dv::MeshRenderer>();
        renderer->sharedMaterials = {std::make_shared<dv::Material>()};
        shared = renderer->sharedMaterials.front();
        shared->SetMainColor(dv::Color::black());
        return object->AddComponent<Types::Item>();
    }
    // Reads the item's first own material, so it may be called only for an item that has one.
    dv::Color ColorOf(const Types::Item& item) const { return item.itemMaterial.front()->GetMainColor(); }
    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i)
            engine.Step(dt);
    }
    std::shared_ptr<dv::Material> shared;
};

// Red runs from 0.898 down to 0.56 and back. One unit of the swing takes one second, so a frame of
// 0.02 s moves it by 0.02.
TEST_F(GroundShine, NearThePlayerTheColourSwingsBetweenItsTwoShiningColoursAtOnePerSecond) {
    Types::Item* item = ShiningItem({12, 5, 20}); // 2 units from the game manager
    ASSERT_EQ(item->itemMaterial.size(), 1u);
    EXPECT_NE(item->itemMaterial.front(), shared); // its own instance

    Frames(30, 0.02); // 0.6 s in (the first frame only starts the routine)
    // The first of the 30 frames only starts the routine, so 29 x 0.02 = 0.58 of the swing is
    // done.
    const dv::Color mid = dv::Color::Lerp(item->shiningColorMin, item->shiningColorMax, 0.58f);
    EXPECT_NEAR(ColorOf(*item).r, mid.r, 0.01f);
    Frames(20, 0.02); // reaches 1 and turns
    Frames(10, 0.02);
    // After 50 frames the swing is near 1, and the next ten bring it back to about 0.8. The wider
    // tolerance allows for the exact frame of the turn, yet a colour stuck at the far end would be
    // off by about 0.07 and fail.
    const dv::Color back = dv::Color::Lerp(item->shiningColorMin, item->shiningColorMax, 0.8f);
    EXPECT_NEAR(ColorOf(*item).r, back.r, 0.03f);
    EXPECT_EQ(shared->GetMainColor(), dv::Color::black()); // other renderers keep theirs
}

TEST_F(GroundShine, EveryMaterialOfEveryRendererShinesAndTheirSharedOnesKeepTheirColour) {
    dv::GameObject* object = engine.ActiveScene().CreateGameObject("two parts", collection);
    object->GetTransform().SetPosition({12, 5, 20});
    std::vector<std::shared_ptr<dv::Material>> shared;
    // Each part gets its own black shared material, recorded in the order of creation so that the
    // loop below can pair it with the item's instances by index.
    auto addRenderer = [&](dv::GameObject* on, int materials) {
        auto* renderer = on->AddComponent<dv::MeshRenderer>();
        for (int i = 0; i < materials; ++i) {
            shared.push_back(std::make_shared<dv::Material>());
            shared.back()->SetMainColor(dv::Color::black());
            renderer->sharedMaterials.push_back(shared.back());
        }
    };
    addRenderer(object, 2); // a mesh of two parts
    // A renderer on a child object counts too: two materials on the mesh and one on the handle
    // make the three expected below.
    addRenderer(engine.ActiveScene().CreateGameObject("handle", &object->GetTransform()), 1);
    auto* item = object->AddComponent<Types::Item>();
    ASSERT_EQ(item->itemMaterial.size(), 3u);

    Frames(30, 0.02);
    for (size_t i = 0; i < shared.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(item->itemMaterial[i], shared[i]) << "its own instance";
        EXPECT_NE(item->itemMaterial[i]->GetMainColor(), dv::Color::black());
        EXPECT_EQ(shared[i]->GetMainColor(), dv::Color::black());
    }
}

TEST_F(GroundShine, AMaterialNamedOnlyInTheRenderersAssetListShinesAndTheAssetKeepsItsColour) {
    dv::GameObject* object = engine.ActiveScene().CreateGameObject("listed", collection);
    object->GetTransform().SetPosition({12, 5, 20});
    auto* renderer = object->AddComponent<dv::MeshRenderer>();
    // Only asset names are given here, with no material objects. Both parts name the same asset
    // and must still receive separate instances.
    renderer->materials = {"Models/Items/ItemsMaterial", "Models/Items/ItemsMaterial"}; // two parts
    const std::shared_ptr<dv::Material> asset = dv::RenderAssets::FindMaterial("Models/Items/ItemsMaterial");
    ASSERT_NE(asset, nullptr);
    // Copied before the item exists, so it still holds the original colour if the glow were to
    // reach the asset.
    const dv::Color assetColour = asset->GetMainColor();
    auto* item = object->AddComponent<Types::Item>();
    ASSERT_EQ(item->itemMaterial.size(), 2u);
    EXPECT_NE(item->itemMaterial[0], item->itemMaterial[1]) << "each part its own instance";

    Frames(30, 0.02);
    for (const auto& material : item->itemMaterial) {
        EXPECT_NE(material, asset);
        EXPECT_NE(material->GetMainColor(), assetColour);
    }
    EXPECT_EQ(asset->GetMainColor(), assetColour) << "every other renderer of the asset keeps it";
}

// The same 30 frames visibly change an item 2 units away, so an unchanged colour here is due to
// the distance.
TEST_F(GroundShine, FarFromThePlayerTheColoursStayAsTheyAre) {
    Types::Item* item = ShiningItem({10, 5, 40}); // 20 units away
    const dv::Color before = ColorOf(*item);
    Frames(30, 0.02);
    EXPECT_EQ(ColorOf(*item), before);
}

TEST_F(GroundShine, AnItemWithoutMaterialsStartsNoShine) {
    EXPECT_TRUE(Ground<Types::Item>("no_material")->itemMaterial.empty()); // a renderer, but nothing to tint
    dv::GameObject* object = engine.ActiveScene().CreateGameObject("bare", collection);
    EXPECT_TRUE(object->AddComponent<Types::Item>()->itemMaterial.empty());
}

} // namespace
