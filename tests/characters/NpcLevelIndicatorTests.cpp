/*
 * Checks the level label over characters, first through the two size functions by distance alone,
 * then as a whole in a running scene. The scene test hangs a label on a character, steps frames so
 * that it refreshes, and reads colour, text and size back from the same text component.
 */
#include "CharacterScene.h"

#include "characters/NpcLevelIndicator.h"
#include "engine/render/TextMesh.h"

namespace DuskvaneTest {

using Duskvane::NpcLevelIndicator;

TEST(NpcLevelIndicatorSizes, GrowFrom25At10UnitsTo200At70AndHideBeyond) {
    // Halfway, at 40 units, the size is 25 + 175 * 0.5 = 112.5 and 112 is expected, so the half is
    // dropped. Exactly 70 still shows, and 0 stands for no label.
    struct Case {
        float distance;
        int size;
    } cases[] = {{0, 25}, {10, 25}, {40, 112}, {70, 200}, {70.5f, 0}, {120, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(NpcLevelIndicator::FontSizeAt(c.distance), c.size) << c.distance;
}

TEST(NpcLevelIndicatorSizes, KeepAboutTheSameSizeOnScreenFromBesideThePlayerTo70Units) {
    // World units per em over the distance: the label's height on screen, near enough.
    for (float distance : {0.8f, 1.5f, 3.0f, 6.0f, 10.0f, 25.0f, 40.0f, 70.0f}) {
        const float onScreen = NpcLevelIndicator::CharacterSizeAt(distance) / distance;
        EXPECT_GE(onScreen, 0.024f) << distance;
        EXPECT_LE(onScreen, 0.03f) << distance;
    }
    EXPECT_EQ(NpcLevelIndicator::CharacterSizeAt(70.5f), 0);
}

class NpcLevelIndicatorTest : public CharacterScene {
protected:
    dv::TextMesh* LabelOver(Duskvane::NPCController& npc) {
        dv::GameObject* go = engine.ActiveScene().CreateGameObject("LevelLabel", &npc.GetTransform());
        go->GetTransform().SetLocalPosition({0, 2.2f, 0});
        auto* text = go->AddComponent<dv::TextMesh>();
        go->AddComponent<NpcLevelIndicator>();
        return text;
    }
};

TEST_F(NpcLevelIndicatorTest, TheColourComparesLevelsAndTheLabelGoesWithTheCharacter) {
    struct Case {
        int characterLevel;
        dv::Color colour;
    } cases[] = {{3, dv::Color(0, 1, 0, 1)}, {5, dv::Color(1, 0.486f, 0, 1)}, {7, dv::Color(1, 0, 0, 1)}};
    stats->level = 5;
    MovePlayer({0, 0, 30});
    for (const Case& c : cases) {
        auto* npc = Person("npc_labelled_" + std::to_string(c.characterLevel), {0, 0, 0});
        npc->level = c.characterLevel;
        // The character's own steps are off, but the label sits on a child object and must still
        // refresh.
        npc->SetEnabled(false);
        dv::TextMesh* label = LabelOver(*npc);
        Frames(2);
        EXPECT_EQ(label->color, c.colour) << c.characterLevel;
        EXPECT_NE(label->text.find(std::to_string(c.characterLevel)), std::string::npos);
        EXPECT_GT(label->characterSize, 0);
        // The distance stays as it was, so the size of 0 that follows comes from the death alone.
        npc->SetHealth(0);
        Frames(2);
        EXPECT_EQ(label->characterSize, 0) << "hidden for good once dead";
    }
}

} // namespace DuskvaneTest
