// A scene's managers: found by class once they wake, gone with their scene, and a missing one is
// an error that names it.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/scene/Managers.h"
#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using dv::Managers;

// These classes are empty because lookup goes by class alone; what matters is how each one is
// registered below.
class ScoreKeeper : public dv::Component {};
/// The menu's variant, which the scene finds where it asks for a ScoreKeeper.
class MenuScoreKeeper : public ScoreKeeper {};
/// Registered, but not as a manager.
class Scoreboard : public dv::Component {};
/// What lower code asks of a display; only its one implementation is registered.
class Display : public dv::Component {};
class Hud : public Display {};

class ManagersTest : public ::testing::Test {
protected:
    // The registry is static, so the classes are registered once for the whole suite. The engine
    // is a member and new for each test, which therefore starts without any manager.
    static void SetUpTestSuite() {
        dv::ComponentRegistry::RegisterManager<ScoreKeeper>();
        // The second type is the class that the first one also answers to when a manager is asked
        // for.
        dv::ComponentRegistry::RegisterManager<MenuScoreKeeper, ScoreKeeper>();
        dv::ComponentRegistry::Register<Scoreboard>();
        dv::ComponentRegistry::RegisterManager<Hud, Display>();
    }
    // The object is created active, so the component wakes while it is being added and can be
    // looked up as soon as this returns.
    template <class T> T* AddOn(const char* name) {
        return engine.ActiveScene().CreateGameObject(name)->AddComponent<T>();
    }
    dv::Engine engine;
};

TEST_F(ManagersTest, AManagerIsFoundByItsClassOnceItWakes) {
    auto* keeper = AddOn<ScoreKeeper>("Keeper");
    EXPECT_EQ(Managers::Get<ScoreKeeper>(), keeper);
    EXPECT_EQ(Managers::Find<ScoreKeeper>(), keeper);
}

TEST_F(ManagersTest, AManagerOnAnInactiveObjectIsListedWhenItWakes) {
    dv::GameObject* go = engine.ActiveScene().CreateGameObject("Keeper");
    // Switched off before the component is added; otherwise it would wake, and be listed, inside
    // AddComponent.
    go->SetActive(false);
    auto* keeper = go->AddComponent<ScoreKeeper>();
    EXPECT_EQ(Managers::Find<ScoreKeeper>(), nullptr);
    go->SetActive(true);
    EXPECT_EQ(Managers::Find<ScoreKeeper>(), keeper);
}

TEST_F(ManagersTest, AMissingManagerIsOneErrorNamingItAndTheScene) {
    LogCapture log;
    // Get reports a missing manager, while Find returns null silently. Use Find where absence is
    // normal.
    EXPECT_EQ(Managers::Get<ScoreKeeper>(), nullptr);
    EXPECT_EQ(Managers::Get<ScoreKeeper>(), nullptr); // asked every frame, reported once
    // 'Untitled' is the name of the scene that a new engine starts with.
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "ScoreKeeper", "'Untitled'"), 1);
}

TEST_F(ManagersTest, FindingAnOptionalManagerThatIsAbsentLogsNothing) {
    LogCapture log;
    EXPECT_EQ(Managers::Find<ScoreKeeper>(), nullptr);
    EXPECT_EQ(log.CountLevel(dv::LogLevel::Error), 0);
}

TEST_F(ManagersTest, AComponentNotRegisteredAsAManagerIsNeverFoundAndTheErrorSaysWhy) {
    LogCapture log;
    AddOn<Scoreboard>("Board");
    // The component exists and is awake, but only classes given to RegisterManager are listed. The
    // error states this reason, since a plain "missing" would mislead.
    EXPECT_EQ(Managers::Get<Scoreboard>(), nullptr);
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "Scoreboard", "not registered as a manager"), 1);
}

TEST_F(ManagersTest, AStandInIsFoundUnderTheClassItStandsInFor) {
    auto* menu = AddOn<MenuScoreKeeper>("MenuKeeper");
    EXPECT_EQ(Managers::Get<ScoreKeeper>(), menu);
}

TEST_F(ManagersTest, AStandInIsAlsoFoundUnderItsOwnClass) {
    auto* hud = AddOn<Hud>("Hud");
    EXPECT_EQ(Managers::Get<Display>(), hud);
    EXPECT_EQ(Managers::Get<Hud>(), hud);
    // One destruction must clear both entries, the one under Display and the one under Hud.
    // Neither lookup may return the component afterwards, and the local pointer must not be used
    // again.
    dv::GameObject::DestroyImmediate(&hud->GetGameObject());
    EXPECT_EQ(Managers::Find<Display>(), nullptr);
    EXPECT_EQ(Managers::Find<Hud>(), nullptr);
}

TEST_F(ManagersTest, AMissingBaseThatIsNotRegisteredItselfIsNamedInTheError) {
    LogCapture log;
    // Display has no registration of its own, so the error must be able to name it without one.
    EXPECT_EQ(Managers::Get<Display>(), nullptr);
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "has no Display", "'Untitled'"), 1);
}

TEST_F(ManagersTest, ADestroyedManagerIsNoLongerFound) {
    auto* keeper = AddOn<ScoreKeeper>("Keeper");
    dv::GameObject::DestroyImmediate(&keeper->GetGameObject());
    EXPECT_EQ(Managers::Find<ScoreKeeper>(), nullptr);
}

TEST_F(ManagersTest, ASecondManagerOfAClassReplacesTheFirstWithAWarning) {
    LogCapture log;
    AddOn<ScoreKeeper>("First");
    auto* second = AddOn<ScoreKeeper>("Second");
    // The manager that woke last wins; the first stays in the scene but is no longer the one
    // returned.
    EXPECT_EQ(Managers::Get<ScoreKeeper>(), second);
    EXPECT_EQ(log.Count(dv::LogLevel::Warning, "two ScoreKeeper", "'First'", "'Second'"), 1);
}

TEST_F(ManagersTest, TheNextSceneStartsWithoutTheManagersOfTheLastOne) {
    AddOn<ScoreKeeper>("Keeper");
    // AddOn asks the engine for its active scene on each call, so the next manager goes into the
    // new scene.
    engine.ReplaceScene(std::make_unique<dv::Scene>("Next"));
    EXPECT_EQ(Managers::Find<ScoreKeeper>(), nullptr);
    auto* next = AddOn<ScoreKeeper>("NextKeeper");
    EXPECT_EQ(Managers::Get<ScoreKeeper>(), next);
}

// A plain TEST, so that no fixture creates an engine. Get would log an error for a missing manager
// in a scene, but with no engine it must stay silent.
TEST(ManagersWithoutAnEngine, FindNothingAndLogNothing) {
    LogCapture log;
    EXPECT_EQ(Managers::Get<ScoreKeeper>(), nullptr);
    EXPECT_EQ(log.CountLevel(dv::LogLevel::Error), 0);
}

} // namespace
