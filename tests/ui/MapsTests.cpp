// The location's maps: world points to map fractions and marks, the player's heading, the target
// on both maps, and the big map's marks of saved caches.
#include "tests/ui/HudTestScene.h"

#include "items/ChestModel.h"
#include "persistence/SavedCachesService.h"
#include "ui/BigMapPopup.h"
#include "ui/MinimapCanvas.h"
#include "ui/MinimapManager.h"

#include <string>

namespace {

using Duskvane::BigMapPopup;
using Duskvane::MinimapCanvas;
using Duskvane::MinimapManager;
using DuskvaneTest::HudScene;

// Places a small map and a big map on the hand-made display over a location of known size, so that
// expected positions can be worked out by hand. World points go through MinimapManager, which
// turns them into fractions of the location; the two maps turn those fractions into places for
// their marks. The small map is checked after a frame, the big one straight after OpenPopup. A
// test moves the player, the target or a saved cache, lets the maps refresh and then reads
// rectangles, angles and activity.
class Maps : public HudScene {
protected:
    void SetUp() override {
        // The base must run first, since it makes the display that Widget and the components below
        // hang on. Open comes last, so that the maps wake with all their fields set.
        HudScene::SetUp();
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* world = scene.CreateGameObject("World");
        minimap = world->AddComponent<MinimapManager>();
        caches = world->AddComponent<Duskvane::Level::SavedCachesService>();
        // A location spanning x -100..300 and z 50..250.
        minimap->leftBottom = scene.CreateGameObject("LeftBottom");
        // These two corners define every fraction: 400 units along x and 200 along z. Their
        // heights differ, 0 and 10, but a map fraction is made from x and z alone.
        minimap->leftBottom.Get()->GetTransform().SetPosition({-100, 0, 50});
        minimap->rightUp = scene.CreateGameObject("RightUp");
        minimap->rightUp.Get()->GetTransform().SetPosition({300, 10, 250});

        small = hud->AddComponent<MinimapCanvas>();
        smallMap = MapRect("SmallMap", Widget("SmallBox"), 200);
        small->minimapTransform = smallMap;
        small->locationMapImage = smallMap->GetGameObject().AddComponent<dv::Image>();
        small->playerPicTransform = Mark("SmallPlayer", smallMap);
        small->targetPicTransform = Mark("SmallTarget", smallMap);

        big = hud->AddComponent<BigMapPopup>();
        dv::GameObject* screen = Widget("BigMapScreen");
        big->screen = screen;
        bigMap = MapRect("BigMap", Widget("BigBox", screen), 800);
        big->minimapTransform = bigMap;
        big->playerPicTransform = Mark("BigPlayer", bigMap);
        big->targetPicTransform = Mark("BigTarget", bigMap);
        // This object is a child of the big map too, but under its own name, so the count of cache
        // marks by chest id does not include it.
        big->cacheIcon = &Mark("CacheIcon", bigMap)->GetGameObject();
        big->locationName = Widget("Name", screen)->AddComponent<dv::Text>();
        big->buttonClose = Widget("Close", screen)->AddComponent<dv::Button>();
        Open();
    }

    // The box is the fixed square window and gets its size here. The returned rectangle is the
    // picture inside it, which is left unsized because the map code fits it to the window.
    dv::RectTransform* MapRect(const char* name, dv::GameObject* box, float size) {
        dv::RectTransform::Of(*box)->SetSizeDelta({size, size});
        return dv::RectTransform::Of(*Widget(name, box));
    }
    // A mark is a child of the map's picture, so its anchored position is measured on the picture
    // and it moves along when the picture slides.
    dv::RectTransform* Mark(const char* name, dv::RectTransform* map) {
        return dv::RectTransform::Of(*Widget(name, &map->GetGameObject()));
    }
    // Yaw is the turn about the vertical axis in degrees, with 0 facing along +z, which is north
    // on the maps.
    void PlacePlayer(dv::Vector3 at, float yaw) {
        player->GetTransform().SetPosition(at);
        player->GetTransform().SetEulerAngles({0, yaw, 0});
    }

    MinimapManager* minimap = nullptr;
    Duskvane::Level::SavedCachesService* caches = nullptr;
    MinimapCanvas* small = nullptr;
    BigMapPopup* big = nullptr;
    dv::RectTransform* smallMap = nullptr;
    dv::RectTransform* bigMap = nullptr;
};

TEST_F(Maps, AWorldPointMapsToItsFractionAndItsMarkSitsThereOnTheMap) {
    // x gives (100 + 100) / 400 = 0.5 and z gives (150 - 50) / 200 = 0.5. The height of 7 must
    // make no difference.
    PlacePlayer({100, 7, 150}, 0);
    const std::optional<dv::Vector2> at = minimap->GetPlayerPosition();
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->x, 0.5f, 1e-5f);
    EXPECT_NEAR(at->y, 0.5f, 1e-5f);
    // The vector holds world x and z, not x and height. This is the north-west corner: nothing
    // along x, the full length along z.
    EXPECT_NEAR(minimap->WorldPosToMinimapPercents(dv::Vector2(-100, 250)).y, 1.0f, 1e-5f);
    EXPECT_NEAR(minimap->WorldPosToMinimapPercents(dv::Vector2(-100, 250)).x, 0.0f, 1e-5f);
    Frame();
    // The small map's picture keeps the location's 2:1 proportions and fills its 200 x 200 window.
    const dv::Rect rect = smallMap->GetRect();
    EXPECT_NEAR(rect.width, 400, 0.01f);
    EXPECT_NEAR(rect.height, 200, 0.01f);
    const dv::Vector2 placed = small->playerPicTransform.Get()->AnchoredPosition();
    // A mark sits one unit short of its fraction on both axes: 0.5 * 400 - 1 = 199 across and 0.5
    // * 200 - 1 = 99 up.
    EXPECT_NEAR(placed.x, 0.5f * rect.width - 1, 0.01f);
    EXPECT_NEAR(placed.y, 0.5f * rect.height - 1, 0.01f);
}

TEST_F(Maps, TheSmallMapSlidesWithThePlayerAsFarAsThePictureReaches) {
    struct Case {
        float x;       ///< the player's world x (the location spans -100..300)
        float offsetX; ///< where the small map's picture then sits in its window
        const char* where;
    };
    // The picture moves by its middle minus the player's place on it, held within (400 - 200) / 2
    // = 100 either way. At x 200 the player is at 300 on the picture, so 200 - 300 = -100; at x
    // 300 it would be -200 and stops at -100. At x 50 it is 200 - 150 = 50.
    const Case cases[] = {
        {100, 0, "in the middle, the middle of the picture"},
        {200, -100, "a quarter from the east edge: that edge at the window's"},
        {300, -100, "at the east edge: no further"},
        {-100, 100, "at the west edge"},
        {50, 50, "between"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        PlacePlayer({c.x, 0, 150}, 0);
        Frame();
        const dv::Vector2 offset = smallMap->AnchoredPosition();
        EXPECT_NEAR(offset.x, c.offsetX, 0.01f);
        EXPECT_NEAR(offset.y, 0, 0.01f) << "the picture is as tall as the window";
    }
}

// Both angles are in degrees. The mark's turn is 90 minus the yaw, brought into 0 to 360, because
// the unturned arrow points right: yaw 180 gives -90, which is 270.
struct HeadingCase {
    float yaw;
    float markTurn;
};

// GoogleTest calls this to describe the parameter in its output, where it would otherwise print
// the raw bytes.
void PrintTo(const HeadingCase& c, std::ostream* os) {
    *os << "yaw " << c.yaw;
}

class PlayerHeading : public Maps, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(PlayerHeading, TheArrowTurnsAgainstThePlayersTurnSoNorthPointsUpTheMap) {
    PlacePlayer({0, 0, 100}, GetParam().yaw);
    Frame();
    float turn = small->playerPicTransform.Get()->LocalEulerAngles().z;
    float expected = GetParam().markTurn;
    // The same direction can be given as -90 or 270, so both sides are brought into the range from
    // 0 up to 360 before they are compared. The inner fmod keeps the sign, and adding 360 lifts a
    // negative result.
    const auto wrap = [](float a) { return std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f); };
    EXPECT_NEAR(wrap(turn), wrap(expected), 0.05f) << "yaw " << GetParam().yaw;
}

INSTANTIATE_TEST_SUITE_P(Yaws, PlayerHeading,
                         ::testing::Values(HeadingCase{0, 90},    // facing north: the arrow points up
                                           HeadingCase{90, 0},    // east: right
                                           HeadingCase{180, 270}, // south: down
                                           HeadingCase{270, 180}  // west: left
                                           ));

TEST_F(Maps, ClearingTheTargetHidesItOnBothMapsAndSettingItAgainShowsIt) {
    minimap->SetNewTarget(dv::Vector3(200, 0, 200));
    ASSERT_TRUE(minimap->TargetPosition.has_value());
    // x gives (200 + 100) / 400 and z gives (200 - 50) / 200, both 0.75. TargetPosition holds this
    // fraction, while TargetRealPosition is the optional that is checked once the target is
    // cleared.
    EXPECT_NEAR(minimap->TargetPosition->x, 0.75f, 1e-5f);
    EXPECT_NEAR(minimap->TargetPosition->y, 0.75f, 1e-5f);
    Frame();
    big->OpenPopup();
    EXPECT_TRUE(Shown(small->targetPicTransform));
    EXPECT_TRUE(Shown(big->targetPicTransform));
    big->ClosePopup();

    minimap->SetNewTarget(std::nullopt);
    EXPECT_FALSE(minimap->TargetRealPosition.has_value());
    Frame();
    // The big map is opened before its mark is checked because Shown looks at the parents as well:
    // under a closed map the mark would count as hidden even if the target had not been cleared.
    big->OpenPopup();
    EXPECT_FALSE(Shown(small->targetPicTransform));
    EXPECT_FALSE(Shown(big->targetPicTransform));
    big->ClosePopup();

    // Setting the very point used before catches an update that is skipped because the target
    // seems unchanged, although it was cleared in between.
    minimap->SetNewTarget(dv::Vector3(200, 0, 200));
    Frame();
    EXPECT_TRUE(Shown(small->targetPicTransform)) << "the same place again still shows";
}

TEST_F(Maps, TheBigMapFreezesTheGameAndMarksEachSavedCacheOnce) {
    dv::GameObject* chest = engine.ActiveScene().CreateGameObject("Chest");
    chest->GetTransform().SetPosition({-100, 0, 250});
    chest->AddComponent<Duskvane::ChestModel>()->UniqueId = "chest_barn";
    // A frame runs first so that the chest, with its id already set, has been through the engine
    // before it is saved by that id.
    Frame();
    caches->AddChestToSaved("chest_barn");
    big->OpenPopup();
    EXPECT_TRUE(big->Visible());
    EXPECT_TRUE(Duskvane::GameManager::FreezeGame());
    big->ClosePopup();
    EXPECT_FALSE(Duskvane::GameManager::FreezeGame());
    // The second opening is where a duplicate could arise, as the mark from the first one is still
    // on the map.
    big->OpenPopup();
    ASSERT_EQ(big->CachesIcons().size(), 1u);
    dv::GameObject* icon = big->CachesIcons().at("chest_barn").Get();
    ASSERT_NE(icon, nullptr);
    int named = 0;
    // The icons are looked up by chest id, so that collection could hide a second mark for the
    // same chest. Counting the map's children by name finds one that was created and then lost
    // from it.
    for (int i = 0; i < bigMap->ChildCount(); ++i)
        named += bigMap->GetChild(i)->GetGameObject().Name() == "chest_barn";
    EXPECT_EQ(named, 1) << "opening twice adds no second mark";
    const dv::Rect rect = bigMap->GetRect();
    // The chest stands in the north-west corner, fraction 0 across and 1 up, so with the same
    // one-unit shift its mark lies at -1 and at the height minus 1.
    EXPECT_NEAR(dv::RectTransform::Of(*icon)->AnchoredPosition().y, rect.height - 1, 0.01f);
    EXPECT_NEAR(dv::RectTransform::Of(*icon)->AnchoredPosition().x, -1, 0.01f);
}

TEST_F(Maps, ItsCloseButtonHidesItAndOverAnotherFrozenScreenItLeavesTheGameFrozen) {
    big->OpenPopup();
    big->buttonClose.Get()->onClick.Invoke();
    EXPECT_FALSE(big->Visible());
    EXPECT_FALSE(Duskvane::GameManager::FreezeGame());

    // The popup has to remember that the game was already frozen when it opened. If closing simply
    // unfroze it, the first half of this test would still pass and this half would fail.
    Duskvane::GameManager::SetFreezeGame(true); // another screen holds the game still
    big->OpenPopup();
    EXPECT_TRUE(big->Visible());
    big->ClosePopup();
    EXPECT_FALSE(big->Visible());
    EXPECT_TRUE(Duskvane::GameManager::FreezeGame())
        << "closing the map must not start the game under the other screen";
}

TEST_F(Maps, OnlyTheFiveLocationsHaveAPicture) {
    // Where there is no picture for the scene, the answer is an empty name and not an error, so a
    // caller can test for it.
    EXPECT_EQ(minimap->CurrentMapSprite(), "") << "the test scene is no location";
}

} // namespace
