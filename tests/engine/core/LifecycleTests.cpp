// Pins the order of component callbacks the game's scripts are written against.
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dv::Component;
using dv::Engine;
using dv::GameObject;

// Recorders have no link to the fixture, so they reach the running test's log through this
// pointer. It is set in SetUp and null again after TearDown.
std::vector<std::string>* g_log = nullptr;

// Writes each callback it receives to the shared log as its id, a dot and the callback's name, for
// example "a.Awake". The id tells components of one class apart, so a single log shows how their
// callbacks interleave.
class Recorder : public Component {
public:
    std::string id;
    explicit Recorder(std::string name = "r") : id(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) {
        if (g_log) g_log->push_back(id + "." + what);
    }
};

// Gives each test a fresh engine and an empty log. Tests act on the scene, run frames with Frame()
// and compare what Take() returns with the exact sequence expected, so an extra callback fails a
// test just as a missing one does.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    // Runs before the fixture's members are destroyed, so callbacks made while the engine is torn
    // down find a null pointer and are not recorded.
    void TearDown() override { g_log = nullptr; }
    void Frame() { engine.Step(1.0 / 60); }
    // Hands over the log and leaves it empty, so each expectation covers only what happened since
    // the previous Take().
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    using V = std::vector<std::string>;

    // Declared before the engine and therefore destroyed after it.
    std::vector<std::string> log;
    Engine engine;
};

TEST_F(LifecycleTest, ComponentAddedToActiveObjectAwakesAtOnceAndStartsNextFrame) {
    GameObject* go = engine.ActiveScene().CreateGameObject("a");
    go->AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivatedAndStartsOnce) {
    GameObject* go = engine.ActiveScene().CreateGameObject("a");
    go->SetActive(false);
    // Adding to an inactive object gives no callback at all, not even Awake, and the frame that
    // follows does not change that.
    go->AddComponent<Recorder>("a");
    Frame();
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate"}));
    go->SetActive(false);
    EXPECT_EQ(Take(), (V{"a.OnDisable"}));
    go->SetActive(true);
    Frame();
    EXPECT_EQ(Take(), (V{"a.OnEnable", "a.Update", "a.LateUpdate"})); // no second Awake or Start
}

TEST_F(LifecycleTest, ChildOfInactiveParentWakesWithTheParent) {
    GameObject* parent = engine.ActiveScene().CreateGameObject("p");
    parent->SetActive(false);
    GameObject* child = engine.ActiveScene().CreateGameObject("c", &parent->GetTransform());
    child->AddComponent<Recorder>("c");
    // ActiveSelf is the object's own switch, while ActiveInHierarchy also needs every ancestor to
    // be on. The child's switch was never touched, so only the second one is false.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_EQ(Take(), (V{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotStartUntilEnabled) {
    GameObject* go = engine.ActiveScene().CreateGameObject("a");
    // Switched off first so that the component can be disabled before it wakes. On an active
    // object AddComponent would log Awake and OnEnable at once, before SetEnabled(false) could be
    // called.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>("a");
    r->SetEnabled(false);
    go->SetActive(true);
    Frame();
    EXPECT_EQ(Take(), (V{"a.Awake"}));
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (V{"a.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate"}));
}

// Creates one more object from inside its first Update, which puts a new component into the scene
// while the engine is in the middle of a frame.
class Spawner : public Recorder {
public:
    using Recorder::Recorder;
    void Update() override {
        Recorder::Note("Update");
        if (!spawned) {
            spawned = true;
            GetGameObject().GetScene().CreateGameObject("late")->AddComponent<Recorder>("late");
        }
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, ComponentsCreatedDuringAFrameGetTheirFirstRunOnTheNextFrame) {
    engine.ActiveScene().CreateGameObject("s")->AddComponent<Spawner>("s");
    Take();
    Frame();
    // The late component wakes inside s.Update, as AddComponent wakes it on the spot, but it gets
    // no Start, Update or LateUpdate in this frame.
    EXPECT_EQ(Take(), (V{"s.Start", "s.Update", "late.Awake", "late.OnEnable", "s.LateUpdate"}));
    Frame();
    // The frame runs in phases across components: late.Start comes before s.Update even though s
    // was created first.
    EXPECT_EQ(Take(), (V{"late.Start", "s.Update", "late.Update", "s.LateUpdate", "late.LateUpdate"}));
}

// Destroys its own object from inside Update, either at once or at the end of the frame, depending
// on the flag. Nothing of the component is touched after the destroy call.
class SelfDestroyer : public Recorder {
public:
    using Recorder::Recorder;
    bool immediate = false;
    void Update() override {
        Recorder::Note("Update");
        if (immediate)
            GameObject::DestroyImmediate(&GetGameObject());
        else
            GameObject::Destroy(&GetGameObject());
    }
};

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndDestroyImmediateAtOnce) {
    auto* go = engine.ActiveScene().CreateGameObject("d");
    go->AddComponent<SelfDestroyer>("d");
    dv::Handle<GameObject> handle(go);
    Frame(); // Start, Update (schedules the destroy), LateUpdate still runs this frame
    EXPECT_EQ(Take(), (V{"d.Awake", "d.OnEnable", "d.Start", "d.Update", "d.LateUpdate", "d.OnDisable",
                         "d.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(GameObject::Find("d"), nullptr);

    auto* go2 = engine.ActiveScene().CreateGameObject("e");
    go2->AddComponent<SelfDestroyer>("e")->immediate = true;
    Take();
    Frame();
    // There is no LateUpdate here, unlike in the deferred case: the object was already gone from
    // the frame when that phase came.
    EXPECT_EQ(Take(), (V{"e.Start", "e.Update", "e.OnDisable", "e.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("e"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildrenAndInvalidatesHandles) {
    auto* parent = engine.ActiveScene().CreateGameObject("p");
    auto* child = engine.ActiveScene().CreateGameObject("c", &parent->GetTransform());
    auto* rc = child->AddComponent<Recorder>("c");
    dv::Handle<Recorder> componentHandle(rc);
    dv::Handle<GameObject> childHandle(child);
    Take();
    GameObject::DestroyImmediate(parent);
    // The parent carries no Recorder, so the log shows the child's callbacks alone.
    EXPECT_EQ(Take(), (V{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_FALSE(componentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(engine.ActiveScene().FindObjectsOfType<Recorder>().size(), 0u);
    Frame(); // memory is freed here; handles stay empty
    EXPECT_EQ(componentHandle.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObjectAndOtherComponents) {
    auto* go = engine.ActiveScene().CreateGameObject("o");
    auto* a = go->AddComponent<Recorder>("a");
    go->AddComponent<Recorder>("b");
    Frame();
    Take();
    GameObject::Destroy(a);
    // Destroy only schedules the removal, so the component can still be found until the frame
    // ends.
    EXPECT_NE(go->GetComponent<Recorder>(), nullptr);
    Frame();
    auto after = Take();
    // The doomed component gets its full last frame, and its OnDisable and OnDestroy come after
    // the LateUpdate of every other component, not directly after its own.
    EXPECT_EQ(after,
              (V{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<Recorder>()->id, "b");
    Frame();
    EXPECT_EQ(Take(), (V{"b.Update", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTimeAndFreezesWithTimeScaleZero) {
    auto* go = engine.ActiveScene().CreateGameObject("t");
    dv::Handle<GameObject> h(go);
    GameObject::Destroy(go, 0.5f);
    // Twenty steps make 2 s against a delay of 0.5 s, so this checks that the object goes, not the
    // exact frame in which it does.
    for (int i = 0; i < 20; ++i)
        engine.Step(0.1); // 0.1 s frames: gone after the fifth
    EXPECT_FALSE(h);

    auto* frozen = engine.ActiveScene().CreateGameObject("f");
    dv::Handle<GameObject> hf(frozen);
    GameObject::Destroy(frozen, 0.5f);
    // With the scale at 0 the same twenty steps add no scaled time, so the delay never runs out.
    // The scale is set back to 1 below, or the object would stay forever.
    dv::Time::SetTimeScale(0);
    for (int i = 0; i < 20; ++i)
        engine.Step(0.1);
    EXPECT_TRUE(hf);
    dv::Time::SetTimeScale(1);
    // Six steps of 0.1 s make 0.6 s, one step more than the 0.5 s delay needs, which leaves room
    // for rounding.
    for (int i = 0; i < 6; ++i)
        engine.Step(0.1);
    EXPECT_FALSE(hf);
}

TEST_F(LifecycleTest, FindSeesActiveObjectsOnlyAndFindObjectsOfTypeSkipsInactiveOnes) {
    auto* a = engine.ActiveScene().CreateGameObject("x");
    a->AddComponent<Recorder>("a");
    auto* b = engine.ActiveScene().CreateGameObject("x");
    b->AddComponent<Recorder>("b");
    // The object made first is the one switched off, so a Find that ignored the active state and
    // took the first match would return the wrong one.
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("x"), b);
    auto found = engine.ActiveScene().FindObjectsOfType<Recorder>();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->id, "b");
    EXPECT_EQ(engine.ActiveScene().FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(LifecycleTest, FindObjectsOfTypeAskedAgainFollowsEveryChangeOfTheScene) {
    dv::Scene& scene = engine.ActiveScene();
    // Joins the ids in the order they are returned, so each comparison checks the order as well as
    // the set. Asking again after every change catches an answer that was kept too long.
    auto ids = [&](bool includeInactive = false) {
        std::string out;
        for (Recorder* r : scene.FindObjectsOfType<Recorder>(includeInactive))
            out += r->id;
        return out;
    };
    GameObject* parent = scene.CreateGameObject("parent");
    parent->AddComponent<Recorder>("a");
    GameObject* child = scene.CreateGameObject("child", &parent->GetTransform());
    EXPECT_EQ(ids(), "a"); // asked once: the answer is kept from here on
    Recorder* b = child->AddComponent<Recorder>("b");
    EXPECT_EQ(ids(), "ab") << "a component added";
    parent->SetActive(false);
    EXPECT_EQ(ids(), "") << "the parent switched off takes the child along";
    EXPECT_EQ(ids(true), "ab");
    parent->SetActive(true);
    EXPECT_EQ(ids(), "ab");
    GameObject::DestroyImmediate(b);
    EXPECT_EQ(ids(), "a") << "a component destroyed";
    scene.CreateGameObject("late")->AddComponent<Recorder>("c");
    EXPECT_EQ(ids(), "ac") << "an object made";
    GameObject::DestroyImmediate(parent);
    // Asks for inactive objects too, which shows that "a" is gone and not merely switched off.
    EXPECT_EQ(ids(true), "c") << "an object destroyed";
    EXPECT_EQ(scene.FindObjectsOfType<Component>().size(), 2u) << "the late object's transform and c";
}

TEST_F(LifecycleTest, ReplacingTheSceneDestroysTheOldObjectsWithTheirDestroySteps) {
    engine.ActiveScene().CreateGameObject("old")->AddComponent<Recorder>("old");
    Take();
    auto next = std::make_unique<dv::Scene>("next", false);
    next->CreateGameObject("new")->AddComponent<Recorder>("new");
    EXPECT_TRUE(Take().empty()); // the new scene sleeps until it is made current
    engine.ReplaceScene(std::move(next));
    // The old scene is torn down completely before anything in the new one wakes.
    EXPECT_EQ(Take(), (V{"old.OnDisable", "old.OnDestroy", "new.Awake", "new.OnEnable"}));
    EXPECT_EQ(engine.ActiveScene().Name(), "next");
}

// Overrides none of the callbacks, so the engine has nothing to call on it in a frame.
class NoHooks : public Component {};

TEST_F(LifecycleTest, ComponentsWithoutPerFrameHooksLeaveTheUpdateList) {
    for (int i = 0; i < 5; ++i)
        engine.ActiveScene().CreateGameObject("n")->AddComponent<NoHooks>();
    engine.ActiveScene().CreateGameObject("r")->AddComponent<Recorder>("r");
    Frame();
    Frame();
    // Six objects were made, but only the Recorder is left on the list. The transforms and the
    // five NoHooks components are not counted.
    EXPECT_EQ(engine.UpdateListSize(), 1u);
}

// A Recorder that can be cloned and holds a reference to another object. The clone keeps the id,
// so copies log under the same name as their originals.
class Cloneable : public dv::ComponentT<Cloneable, Recorder> {
public:
    using ComponentT::ComponentT;
    dv::Handle<GameObject> target;
    // Map turns a handle to an object inside the cloned tree into a handle to its copy, and gives
    // back one to an outside object unchanged. The test below has one of each.
    void RemapReferences(const dv::HandleRemap& remap) override { target = remap.Map(target); }
};

TEST_F(LifecycleTest, InstantiateClonesATreeRemapsInternalReferencesAndWakesItComplete) {
    auto* root = engine.ActiveScene().CreateGameObject("root");
    auto* child = engine.ActiveScene().CreateGameObject("child", &root->GetTransform());
    child->GetTransform().SetLocalPosition({1, 2, 3});
    auto* c = root->AddComponent<Cloneable>("orig");
    c->target = child;
    auto* outside = engine.ActiveScene().CreateGameObject("outside");
    child->AddComponent<Cloneable>("orig2")->target = outside;
    // Drops the callbacks of the originals, so that the next expectation holds those of the copies
    // only.
    Take();

    GameObject* copy = GameObject::Instantiate(*root, dv::Vector3(10, 0, 0), dv::Quaternion::identity());
    EXPECT_EQ(Take(), (V{"orig.Awake", "orig.OnEnable", "orig2.Awake", "orig2.OnEnable"}));
    auto* cc = copy->GetComponent<Cloneable>();
    ASSERT_NE(cc, nullptr);
    ASSERT_TRUE(cc->target);
    EXPECT_NE(cc->target.Get(), child);
    EXPECT_EQ(cc->target.Get(), copy->GetTransform().Find("child")->GetGameObject().IsAlive()
                                    ? &copy->GetTransform().Find("child")->GetGameObject()
                                    : nullptr);
    // The copied root stands at (10, 0, 0) without rotation and the child keeps its local (1, 2,
    // 3), which gives (11, 2, 3) in the world.
    EXPECT_EQ(cc->target->GetTransform().Position(), dv::Vector3(11, 2, 3));
    auto* cc2 = copy->GetTransform().Find("child")->GetGameObject().GetComponent<Cloneable>();
    EXPECT_EQ(cc2->target.Get(), outside); // references out of the tree stay as they were
    EXPECT_EQ(GameObject::Find("__instantiate"), nullptr);
}

/// An interface beside Component, as the game's Damageable is.
struct Noisy {
    virtual ~Noisy() = default;
    virtual int Loudness() const = 0;
};
class Animal : public Component {};
class Dog final : public Animal {};
// Noisy is named first, so the Component part normally does not start at the object's own address.
// A lookup for Noisy has to convert the pointer properly and cannot just reinterpret a Component
// pointer.
class Bell : public Noisy, public Component {
public:
    int Loudness() const override { return 3; }
};
class Stone : public Component {};

TEST_F(LifecycleTest, LookupsByClassFindSubclassesAndInterfacesAndNothingElseEveryTimeTheyAreAsked) {
    GameObject* go = engine.ActiveScene().CreateGameObject("things");
    Stone* stone = go->AddComponent<Stone>();
    Dog* dog = go->AddComponent<Dog>();
    Bell* bell = go->AddComponent<Bell>();
    GameObject* heap = engine.ActiveScene().CreateGameObject("heap");
    heap->AddComponent<Stone>();
    for (int pass = 0; pass < 2; ++pass) { // the second pass is answered from what the first found
        SCOPED_TRACE(pass);
        EXPECT_EQ(go->GetComponent<Animal>(), dog);
        EXPECT_EQ(go->GetComponent<Dog>(), dog);
        EXPECT_EQ(go->GetComponent<Stone>(), stone);
        // The cast makes the same base conversion the lookup must make. This is an ASSERT because
        // the next line calls through the result.
        ASSERT_EQ(go->GetComponent<Noisy>(), static_cast<Noisy*>(bell));
        EXPECT_EQ(go->GetComponent<Noisy>()->Loudness(), 3);
        EXPECT_EQ(go->GetComponents<Component>().size(), 4u); // and the transform
        // The heap holds a Stone and no Animal, so what was found for the first object must not be
        // carried over to this one.
        EXPECT_EQ(heap->GetComponent<Animal>(), nullptr);
        EXPECT_EQ(heap->GetComponent<Noisy>(), nullptr);
        EXPECT_EQ(engine.ActiveScene().FindObjectsOfType<Noisy>(), std::vector<Noisy*>{bell});
        EXPECT_EQ(engine.ActiveScene().FindObjectsOfType<Stone>().size(), 2u);
    }
}

} // namespace
