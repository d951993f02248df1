// Components made by class name, their reflected fields, and the Clone/RemapReferences every
// registered class gets without writing them.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "tests/engine/assets/TestComponents.h"
#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using dv::ComponentRegistry;
using dv::GameObject;
using dvtest::TestSoldier;
using dvtest::TestSquad;
using dvtest::TestVeteran;

TEST(ComponentRegistry, CreatesComponentsByClassNameThatWakeWhenAdded) {
    dv::Engine engine;
    std::unique_ptr<dv::Component> made = ComponentRegistry::Create("TestVeteran");
    ASSERT_NE(made, nullptr);
    // A plain pointer kept for the checks. It stays valid after the move below, which hands over
    // ownership without moving the object itself.
    auto* veteran = dynamic_cast<TestVeteran*>(made.get());
    ASSERT_NE(veteran, nullptr);
    EXPECT_STREQ(veteran->TypeName(), "TestVeteran");
    GameObject* go = engine.ActiveScene().CreateGameObject("npc");
    go->AddComponent(std::move(made));
    // Adding the component is what wakes it, and exactly once.
    EXPECT_EQ(veteran->awakeCalls, 1);
    // Looking up the base class finds a component of a derived class.
    EXPECT_EQ(go->GetComponent<TestSoldier>(), veteran);
}

TEST(ComponentRegistry, UnknownClassNameGivesNullAndAnErrorNamingIt) {
    LogCapture log;
    EXPECT_EQ(ComponentRegistry::Create("MovingToTraderSpeakin"), nullptr);
    // Counted before Find is called, so the one error comes from Create. The quotes in the
    // fragment make sure that the full name is reported.
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "'MovingToTraderSpeakin'"), 1);
    EXPECT_EQ(ComponentRegistry::Find("MovingToTraderSpeakin"), nullptr);
}

TEST(ComponentRegistry, ClassesOfTheGameLibraryAreRegisteredThoughNothingReferencesTheirFiles) {
    // Nothing in the tests names the drifter: only the game's list of components registers it.
    const auto names = ComponentRegistry::Names();
    // The binary search works because Names() is sorted. A linker may leave out object files of a
    // static library that nothing refers to, and such a class would be missing here.
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "SandboxDrifter"));
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "Transform"));
    ASSERT_NE(ComponentRegistry::Find("Transform"), nullptr);
    EXPECT_TRUE(ComponentRegistry::Find("Transform")->IsTransform());
}

// Logs, and the scenes' duplicate-manager warning, name a component by TypeName(): a class must
// not report its base class's name (Image is a Graphic, MeshRenderer a Renderer).
TEST(ComponentRegistry, EveryRegisteredClassReportsTheNameItIsCreatedBy) {
    dv::Engine engine;
    for (const std::string& name : ComponentRegistry::Names()) {
        std::unique_ptr<dv::Component> made = ComponentRegistry::Create(name);
        ASSERT_NE(made, nullptr) << name;
        // One side is a std::string, so this compares the text and not the pointers.
        EXPECT_EQ(made->TypeName(), name);
    }
}

TEST(ComponentRegistry, ADerivedClassHasItsBaseFieldsFirst) {
    const dv::ComponentType* type = ComponentRegistry::Find("TestVeteran");
    ASSERT_NE(type, nullptr);
    std::vector<std::string> names;
    for (const auto& f : type->Fields())
        names.push_back(f->Name());
    // The vectors are compared in order, so a derived field placed before the base fields fails.
    EXPECT_EQ(names, (std::vector<std::string>{"rank", "squad", "badge", "medals"}));
    // The flag separates fields holding handles, which a clone has to remap, from plain values
    // such as medals that are simply copied.
    EXPECT_TRUE(type->FindField("squad")->HasReferences());
    EXPECT_FALSE(type->FindField("medals")->HasReferences());
}

// Each test gets its own engine, and with it an active scene for the originals and their copies.
class ReflectedCloneTest : public ::testing::Test {
protected:
    dv::Engine engine;
};

TEST_F(ReflectedCloneTest, CloneCopiesReflectedFieldsAndEnabledButNotRuntimeState) {
    GameObject* go = engine.ActiveScene().CreateGameObject("npc");
    auto* veteran = go->AddComponent<TestVeteran>();
    veteran->rank = 4;
    veteran->medals = 2.5f;
    // Set to 10 so that a copied counter would show: the clone would then have 10 or 11 instead of
    // the 1 from its own Awake.
    veteran->awakeCalls = 10;
    // The clone ends up disabled as well, and the last check shows that its Awake has run all the
    // same.
    veteran->SetEnabled(false);
    GameObject* copy = GameObject::Instantiate(*go);
    auto* cloned = copy->GetComponent<TestVeteran>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->rank, 4);
    EXPECT_EQ(cloned->medals, 2.5f);
    EXPECT_FALSE(cloned->Enabled());
    EXPECT_EQ(cloned->awakeCalls, 1); // its own Awake, nothing carried over
}

// Handles are set in each form the classes offer: single objects, components, a list, and a struct
// inside a list. Those that point into the cloned tree must lead to the copies, and the one to the
// outsider must stay.
TEST_F(ReflectedCloneTest, HandlesIntoTheClonedTreeAreRemappedAndOthersKept) {
    dv::Scene& scene = engine.ActiveScene();
    GameObject* outsider = scene.CreateGameObject("outsider");
    GameObject* root = scene.CreateGameObject("squad");
    GameObject* leader = scene.CreateGameObject("leader", &root->GetTransform());
    auto* soldier = leader->AddComponent<TestSoldier>();
    auto* squad = root->AddComponent<TestSquad>();
    squad->leader = leader;
    squad->first = soldier;
    // One handle to each side of the border in the same list: after cloning, the first still names
    // the outsider while the second names the copied root.
    squad->members = {dv::Handle<GameObject>(outsider), dv::Handle<GameObject>(root)};
    squad->route.resize(1);
    squad->route[0].marker = leader;
    // Points back up from the child to the parent, while squad->first points down. Whichever is
    // copied first refers to something not cloned yet, so remapping has to wait until the whole
    // tree exists.
    soldier->squad = squad;

    GameObject* copy = GameObject::Instantiate(*root);
    // Looked up below the copy, so this is the cloned leader and not the original of the same
    // name.
    GameObject* copiedLeader = &copy->GetTransform().Find("leader")->GetGameObject();
    auto* copiedSquad = copy->GetComponent<TestSquad>();
    auto* copiedSoldier = copiedLeader->GetComponent<TestSoldier>();
    EXPECT_EQ(copiedSquad->leader.Get(), copiedLeader);
    EXPECT_EQ(copiedSquad->first.Get(), copiedSoldier);
    EXPECT_EQ(copiedSquad->members[0].Get(), outsider);
    EXPECT_EQ(copiedSquad->members[1].Get(), copy);
    EXPECT_EQ(copiedSquad->route[0].marker.Get(), copiedLeader);
    EXPECT_EQ(copiedSoldier->squad.Get(), copiedSquad);
    EXPECT_EQ(squad->leader.Get(), leader); // the original is untouched
}

} // namespace
