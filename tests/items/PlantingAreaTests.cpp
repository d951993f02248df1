// Crops in a planting area: where one may go, how it grows with the game clock and what it gives.
#include "core/DateTime.h"
#include "engine/core/Time.h"
#include "engine/scene/Templates.h"
#include "items/LandedPlant.h"
#include "items/PlantingArea.h"
#include "items/Sprout.h"
#include "tests/items/ItemsTestScene.h"
#include "text/UIText.h"
#include "world/GameTimeManager.h"

#include <set>

namespace {

using Duskvane::DateTime;
using Duskvane::LandedPlant;
using Duskvane::PlantingArea;
using State = PlantingArea::PlantingState;
namespace Types = Duskvane::Behaviour::Inventory::Types;

// Each test starts at day 1, 6 o'clock game time, with an empty area that takes its planting
// position from the Player object's transform and one sprout whose crop template exists. Tests
// move the player through root, which is that same transform.
class PlantingAreaTest : public DuskvaneTest::ItemsScene {
protected:
    void SetUp() override {
        ItemsScene::SetUp();
        dv::Scene& scene = engine.ActiveScene();
        clock = AddClock(1, 6);
        area = scene.CreateGameObject("PlantingArea")->AddComponent<PlantingArea>();
        root = &dv::GameObject::Find("Player")->GetTransform();
        area->playerTransform = root;
        sprout = Ground<Types::Sprout>("nouse_sprouts_food_start_game");
        sprout->landedPlant = dv::TemplateRef("Items/Plants/landed_plant_food_start_game");
    }

    // The player has to be moved first, because the crop lands relative to the player's transform
    // and no position is passed to LandingPlant. The result is null when the sprout's crop
    // template cannot be found.
    LandedPlant* PlantAt(const dv::Vector3& place) {
        root->SetPosition(place);
        return area->LandingPlant(*sprout);
    }

    Duskvane::GameTimeManager* clock = nullptr;
    PlantingArea* area = nullptr;
    dv::Transform* root = nullptr;
    Types::Sprout* sprout = nullptr;
};

// The crop lands one unit below the player's root: a root at (3, 2, 4) gives a crop at (3, 1, 4).
TEST_F(PlantingAreaTest, ACropIsPlantedUnderThePlayersFeetAsAChildNamedByItsTemplate) {
    LandedPlant* crop = PlantAt({3, 2, 4});
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(crop->GetGameObject().Name(), "Plants/landed_plant_food_start_game") << "its path under Items/";
    EXPECT_EQ(crop->GetTransform().Parent(), &area->GetTransform());
    EXPECT_NEAR((crop->GetTransform().Position() - dv::Vector3(3, 1, 4)).Magnitude(), 0, 1e-4);
    EXPECT_EQ(crop->plantingDate, At(1, 6));
    ASSERT_EQ(area->landedPlants.size(), 1u);
    EXPECT_FALSE(crop->IsMatured()) << "a fresh crop is not ripe";
}

TEST_F(PlantingAreaTest, PlantingIsRefusedTooCloseToACropAndWhenTheAreaIsFull) {
    const dv::Vector3 crop = PlantAt({0, 2, 0})->GetTransform().Position();
    struct Case {
        dv::Vector3 offset; // from the crop to the player's root, straight-line
        State expected;
    };
    // Offsets start at the crop, which lies at (0, 1, 0). A distance of 1.4 is refused and 1.5 is
    // allowed, so the limit lies above 1.4 and no higher than 1.5. The 1.2 case is purely
    // vertical, which shows that height counts as well.
    for (const Case& c :
         {Case{{1.4f, 0, 0}, State::NearIsAnotherPlant}, Case{{0, 0, 1.5f}, State::Possible},
          Case{{0, 1.2f, 0}, State::NearIsAnotherPlant}, Case{{50, 0, 50}, State::Possible}}) {
        root->SetPosition(crop + c.offset);
        EXPECT_EQ(area->PlantSupport(), c.expected) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
    }
    // One crop already stands, so starting at 1 ends with exactly maxPlantsCount crops. Steps of 3
    // put the root about 3.16 from the previous crop (3 across, 1 up), which is clear of the
    // spacing limit.
    for (int i = 1; i < area->maxPlantsCount; ++i)
        ASSERT_NE(PlantAt({float(i) * 3, 2, 0}), nullptr);
    root->SetPosition({-100, 2, -100});
    EXPECT_EQ(area->PlantSupport(), State::MaxPlantsWerePlanted) << "even far from every crop";
}

// A failed planting must not leave an entry behind, or it would use up one of the area's places.
TEST_F(PlantingAreaTest, ASproutWithoutACropTemplatePlantsNothing) {
    sprout->landedPlant = dv::TemplateRef("Items/no_such_crop");
    EXPECT_EQ(PlantAt({0, 2, 0}), nullptr);
    EXPECT_TRUE(area->landedPlants.empty());
}

TEST_F(PlantingAreaTest, TheCropGrowsWithTheClockAndRipensAfterItsDays) {
    engine.ActiveScene().CreateGameObject("Texts")->AddComponent<Duskvane::UIText>();
    LandedPlant* crop = PlantAt({0, 2, 0});
    ASSERT_NE(crop, nullptr);
    struct Case {
        DateTime now;
        const char* left;
        float height; // startHeight 1 plus the growth of heightFullMaturation 2
        bool ripe;
    };
    // Growth takes 48 hours from day 1, 6 o'clock. After 1 hour 47 remain, shown as whole days: "1
    // day". After 25 hours 23 remain and the height is 1 + 2 * 25 / 48, about 2.04. At exactly 48
    // hours the crop is full height but not yet ripe; an hour later it is ripe and its height
    // stays at 3.
    for (const Case& c : {Case{At(1, 7), "1 day", 1 + 2.0f / 48, false},
                          Case{At(2, 7), "23 hours", 1 + 2 * 25.0f / 48, false},
                          Case{At(3, 6), "0 hours", 3, false}, Case{At(3, 7), "0 hours", 3, true}}) {
        clock->SetGameTimeWithoutNotify(c.now);
        engine.Step(1.0 / 60);
        EXPECT_EQ(crop->TimeToMatured(), c.left) << c.now.ToString();
        EXPECT_NEAR(crop->GetTransform().LocalScale().y, c.height, 1e-3) << c.now.ToString();
        EXPECT_EQ(crop->IsMatured(), c.ripe) << c.now.ToString();
    }
}

TEST_F(PlantingAreaTest, ACropFarFromThePlayerDoesNotRipen) {
    LandedPlant* crop = PlantAt({0, 2, 0});
    ASSERT_NE(crop, nullptr);
    // Despite its name, minDistanceToPlayer works as an upper limit here: beyond it the crop does
    // not ripen. The clock then stands 96 hours after planting, twice the growing time, so
    // distance alone holds the crop back. Once the player is near, a single frame is enough to
    // ripen it.
    root->SetPosition({0, 2, LandedPlant::minDistanceToPlayer + 1});
    clock->SetGameTimeWithoutNotify(At(5, 6));
    engine.Step(1.0 / 60);
    EXPECT_FALSE(crop->IsMatured());
    root->SetPosition({0, 2, 5});
    engine.Step(1.0 / 60);
    EXPECT_TRUE(crop->IsMatured());
}

TEST_F(PlantingAreaTest, HarvestGivesTheCountDrawnAtPlantingWithinItsRange) {
    std::set<int> counts;
    for (int i = 0; i < 40; ++i) {
        LandedPlant* crop = PlantAt({float(i) * 2, 2, 0});
        ASSERT_NE(crop, nullptr);
        EXPECT_GE(crop->countDroped, crop->minCountDroped);
        EXPECT_LE(crop->countDroped, crop->maxCountDroped);
        counts.insert(crop->countDroped);
        // Emptying the list keeps the 40 plantings from running into maxPlantsCount. The count is
        // random, so many draws are needed before 2, 3 and 4 can all be expected to appear.
        area->landedPlants.clear();
    }
    EXPECT_EQ(counts, (std::set<int>{2, 3, 4})) << "both ends of the range come up";

    area->landedPlants.clear();
    LandedPlant* crop = PlantAt({0, 2, 0});
    ASSERT_NE(crop, nullptr);
    // A fixed count replaces the random one, so the number of items gained can be checked exactly.
    crop->countDroped = 3;
    const int before = collection->ChildCount();
    area->CollectPlant(*crop);
    EXPECT_EQ(collection->ChildCount(), before + 3);
    EXPECT_TRUE(area->landedPlants.empty());
    // Harvested items are appended to the collection, so the children from index before onwards
    // are the new ones.
    for (int i = before; i < collection->ChildCount(); ++i) {
        auto* food = collection->GetChild(i)->GetGameObject().GetComponent<Types::Item>();
        ASSERT_NE(food, nullptr);
        EXPECT_EQ(food->ID, "ProvisionFood");
        EXPECT_FLOAT_EQ(food->State(), 1.0f);
    }
}

} // namespace
