// The cast answers the interface code keeps (the layout pass and the canvas hold them for a whole
// pass) stay valid while classes never seen before are being answered.
#include "UiFixture.h"

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiCast.h"

#include <utility>

namespace {

// Component classes nothing else uses, so each is met for the first time here; enough of them
// that the answer table has to grow while they are met.
template <int N> class Unseen : public dv::Component {};

template <int... N> void AddUnseen(dv::GameObject& go, std::integer_sequence<int, N...>) {
    (go.AddComponent<Unseen<N>>(), ...);
}

class UiCastTest : public UiFixture {};

TEST_F(UiCastTest, AnAnswerKeptFromEarlierStaysValidAfterManyNewClassesAreAnswered) {
    auto& canvas = MakeCanvas();
    dv::Image& image = MakeImage("Image", canvas, {0, 0}, {10, 10});
    const dv::UiCast::Roles& kept = dv::UiCast::RolesOf(image);
    const dv::UiCast::Roles before = kept;

    auto& holder = MakeRect("Holder", canvas);
    AddUnseen<>(holder.GetGameObject(), std::make_integer_sequence<int, 160>{});
    for (const auto& c : holder.GetGameObject().Components())
        dv::UiCast::RolesOf(*c);

    EXPECT_EQ(kept.graphic, before.graphic);
    EXPECT_EQ(kept.element, before.element);
    EXPECT_EQ(kept.rect, before.rect);
    EXPECT_NE(dv::UiCast::At<dv::Graphic>(&image, kept.graphic), nullptr);
}

TEST_F(UiCastTest, ALayoutPassThatMeetsManyNewClassesStillSizesAndPlacesTheChildren) {
    auto& canvas = MakeCanvas();
    auto& row = MakeRect("Row", canvas, {0, 1}, {0, 1}, {0, 0}, {300, 40});
    row.SetPivot({0, 1});
    auto* group = row.GetGameObject().AddComponent<dv::HorizontalLayoutGroup>();
    group->childControlWidth = true;
    group->childForceExpandWidth = false;
    auto& first = MakeRect("First", row);
    first.GetGameObject().AddComponent<dv::LayoutElement>()->preferredWidth = 70;
    auto& second = MakeRect("Second", row);
    second.GetGameObject().AddComponent<dv::LayoutElement>()->preferredWidth = 50;
    // The group, the first child and its element are answered before these, in the same pass.
    AddUnseen<>(second.GetGameObject(), std::make_integer_sequence<int, 160>{});

    Frame();

    EXPECT_FLOAT_EQ(first.GetRect().width, 70);
    EXPECT_FLOAT_EQ(second.GetRect().width, 50);
    EXPECT_FLOAT_EQ(second.AnchoredPosition().x - first.AnchoredPosition().x, 60);
}

} // namespace
