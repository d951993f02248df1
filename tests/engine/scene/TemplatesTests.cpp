// Templates: parsed once into a prototype, instantiated by cloning with every internal reference
// pointing into the copy, nested templates included.
#include "engine/assets/LoadReport.h"
#include "engine/core/Engine.h"
#include "engine/scene/Templates.h"
#include "tests/engine/assets/TestAssets.h"
#include "tests/engine/assets/TestComponents.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

namespace {

using dv::GameObject;
using dv::Templates;
using dvtest::TestSoldier;
using dvtest::TestSquad;
using dvtest::TestVeteran;

// Throws instead of returning null, so a missing child fails the test with its path in the
// message. Paths may go down several levels, as in "Alpha/Marker".
GameObject& Child(GameObject& go, const char* path) {
    dv::Transform* t = go.GetTransform().Find(path);
    if (!t) throw std::runtime_error(std::string("no child ") + path);
    return t->GetGameObject();
}

class TemplatesTest : public ::testing::Test {
protected:
    dv::Engine engine;
    ScopedAssetRoot root{ScopedAssetRoot::Fixtures("assets")};

    /// Every reference of a TestSquad instance points into `squadRoot`'s own tree.
    static void ExpectReferencesInto(GameObject& squadRoot) {
        auto* squad = squadRoot.GetComponent<TestSquad>();
        // ASSERT returns from this helper only, which is why it must return void; the calling test
        // carries on.
        ASSERT_NE(squad, nullptr);
        GameObject& leader = Child(squadRoot, "Leader");
        GameObject& alpha = Child(squadRoot, "Alpha");
        GameObject& recruit = Child(squadRoot, "Recruit");
        EXPECT_EQ(squad->leader.Get(), &leader);
        // This reference names a component, while leader and members name objects. Both kinds must
        // be moved over to the copy.
        EXPECT_EQ(squad->first.Get(), alpha.GetComponent<TestVeteran>());
        ASSERT_EQ(squad->members.size(), 3u);
        EXPECT_EQ(squad->members[0].Get(), &leader);
        EXPECT_EQ(squad->members[1].Get(), &alpha);
        EXPECT_EQ(squad->members[2].Get(), &recruit);
        ASSERT_EQ(squad->route.size(), 2u);
        EXPECT_EQ(squad->route[0].marker.Get(), &Child(squadRoot, "Alpha/Marker"));
        // A reference left unset in the template stays empty in the copy.
        EXPECT_FALSE(squad->route[1].marker);
        // References also point upwards, from a child to a component on the root, so they can be
        // resolved only once the whole tree has been copied.
        EXPECT_EQ(leader.GetComponent<TestSoldier>()->squad.Get(), squad);
        EXPECT_EQ(alpha.GetComponent<TestVeteran>()->squad.Get(), squad); // an object id names its component
        EXPECT_EQ(recruit.GetComponent<TestSoldier>()->badge.Get(), &Child(squadRoot, "Recruit/Badge"));
    }
};

TEST_F(TemplatesTest, NestedObjectsAndInternalReferencesAreRemappedToEachCopy) {
    GameObject* first = Templates::Instantiate("Templates/TestSquad");
    // Two copies are made because a single one could not show whether both end up sharing the same
    // objects.
    GameObject* second = Templates::Instantiate("Templates/TestSquad");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(Templates::ReportOf("Templates/TestSquad")->Ok())
        << Templates::ReportOf("Templates/TestSquad")->ToString();
    ExpectReferencesInto(*first);
    ExpectReferencesInto(*second);
    const GameObject* prototype = Templates::Find("Templates/TestSquad");
    // The copy's leader must not be the prototype's. The cast is needed only because Child takes a
    // non-const object; nothing is changed through it.
    EXPECT_NE(first->GetComponent<TestSquad>()->leader.Get(),
              &Child(const_cast<GameObject&>(*prototype), "Leader"));
}

TEST_F(TemplatesTest, CopiesCarryTheTemplatesValuesPosesAndFlags) {
    GameObject* squad = Templates::Instantiate("Templates/TestSquad");
    ASSERT_NE(squad, nullptr);
    EXPECT_EQ(squad->Name(), "TestSquad");
    EXPECT_EQ(squad->Tag(), "Enemy");
    EXPECT_TRUE(squad->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(squad->GetComponent<TestSquad>()->morale, 0.75f);
    EXPECT_EQ(squad->GetComponent<TestSquad>()->route[0].position, dv::Vector3(1, 0, 2));
    GameObject& leader = Child(*squad, "Leader");
    EXPECT_EQ(leader.GetTransform().LocalPosition(), dv::Vector3(0, 0, 1));
    // The leader's rotation came along: it faces +x, not the +z of an unrotated object. The
    // tolerance allows for rounding in the rotation.
    EXPECT_NEAR(leader.GetTransform().Forward().x, 1.0f, 1e-5f);
    auto* veteran = Child(*squad, "Alpha").GetComponent<TestVeteran>();
    EXPECT_EQ(veteran->rank, 2);
    EXPECT_EQ(veteran->medals, 4.0f);
    // The marker keeps its own inactive flag although the root of the copy is active.
    EXPECT_FALSE(Child(*squad, "Alpha/Marker").ActiveSelf());
    GameObject& recruit = Child(*squad, "Recruit"); // the nested instance with its overrides
    EXPECT_EQ(recruit.GetTransform().LocalPosition(), dv::Vector3(5, 0, 0));
    EXPECT_EQ(recruit.GetComponent<TestSoldier>()->rank, 1);
    // The nested copy wakes exactly once, even though it comes from a template inside a template.
    EXPECT_EQ(recruit.GetComponent<TestSoldier>()->awakeCalls, 1);
}

TEST_F(TemplatesTest, InstantiateWithPoseAndParentPlacesTheCopyInTheWorld) {
    GameObject* holder = engine.ActiveScene().CreateGameObject("ItemsCollection");
    // The parent is moved away from the origin to tell world from local space: if the pose were
    // taken as local, the copy would end up at (11, 2, 3) instead of (1, 2, 3).
    holder->GetTransform().SetPosition({10, 0, 0});
    GameObject* copy = Templates::Instantiate("Templates/TestMember", dv::Vector3(1, 2, 3),
                                              dv::Quaternion::Euler(0, 180, 0), &holder->GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "TestMember"); // a root without a name takes the file's
    EXPECT_EQ(copy->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_EQ(copy->GetTransform().Position(), dv::Vector3(1, 2, 3));
    // Half a turn about the y axis takes forward from +z to -z.
    EXPECT_NEAR(copy->GetTransform().Forward().z, -1.0f, 1e-5f);
}

TEST_F(TemplatesTest, InstantiatingNeverReadsTheFileAgain) {
    // This test deletes template files, so it works on its own copy of them and leaves the shared
    // fixtures alone.
    TempDir dir;
    std::filesystem::create_directories(dir / "Templates");
    for (const char* name : {"TestSquad.xml", "TestMember.xml"})
        std::filesystem::copy_file(ScopedAssetRoot::Fixtures("assets") / "Templates" / name,
                                   dir / "Templates" / name);
    ScopedAssetRoot copyRoot(dir.path);
    // The first Find may read the files and builds the prototype; from here on they are no longer
    // needed.
    const GameObject* prototype = Templates::Find("Templates/TestSquad");
    ASSERT_NE(prototype, nullptr);
    std::filesystem::remove_all(dir / "Templates");
    // The same address shows that the prototype was kept and not built again.
    EXPECT_EQ(Templates::Find("Templates/TestSquad"), prototype);
    GameObject* copy = Templates::Instantiate("Templates/TestSquad");
    ASSERT_NE(copy, nullptr);
    // The nested parts and their references must also come from memory, since no file is left to
    // read them from.
    ExpectReferencesInto(*copy);
}

TEST_F(TemplatesTest, MissingTemplateIsNullFromFindAndLoggedByPathFromGetAndInstantiate) {
    LogCapture log;
    EXPECT_EQ(Templates::Find("NPC/WolfInForest"), nullptr);
    EXPECT_EQ(log.CountLevel(dv::LogLevel::Error), 0);
    EXPECT_EQ(Templates::Get("NPC/WolfInForest"), nullptr);
    EXPECT_EQ(Templates::Instantiate("NPC/WolfInForest"), nullptr);
    // Two errors, one from Get and one from Instantiate; the Find before them added none.
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "'NPC/WolfInForest' not found"), 2);
    // The path names a template that exists, but it climbs out of the asset root with "..", so it
    // is refused. Unlike a missing template, this is logged even by Find.
    EXPECT_EQ(Templates::Find("../assets/Templates/TestSquad"), nullptr);
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "refused"), 1);
}

TEST_F(TemplatesTest, AFolderListsItsTemplatesOnly) {
    // The entries are full template paths without an extension, so each can be passed straight to
    // Find or Instantiate.
    EXPECT_EQ(Templates::List("Items"), (std::vector<std::string>{"Items/item_a", "Items/item_b"}));
}

TEST_F(TemplatesTest, ATemplateThatContainsItselfIsReportedInsteadOfFollowed) {
    LogCapture log;
    ScopedAssetRoot broken(ScopedAssetRoot::Fixtures("broken"));
    const GameObject* loop = Templates::Find("Templates/Loop");
    // The template still loads; only the instance of itself is left out, so its root ends up with
    // no children.
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->GetTransform().ChildCount(), 0);
    // The report stays available by path after the load, so the cause can be read without parsing
    // again.
    const dv::LoadReport* report = Templates::ReportOf("Templates/Loop");
    ASSERT_EQ(report->Problems().size(), 1u);
    EXPECT_EQ(report->Problems()[0].ToString(),
              "Templates/Loop.xml:4: template 'Templates/Loop' includes itself");
}

} // namespace
