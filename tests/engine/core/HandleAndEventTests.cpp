/*
 * Checks that a handle reads empty once its object is destroyed, and that an event copes with
 * listeners that leave, join or throw while it is being raised. The tests that destroy objects
 * build an Engine for its active scene, and the others work on bare handles and events. Listeners
 * leave a visible trace in a vector or a counter, which is then compared with what the raises
 * should have produced.
 */
#include "engine/core/Engine.h"
#include "engine/core/Event.h"

#include <gtest/gtest.h>

namespace {

using dv::Engine;
using dv::GameObject;

class Listener : public dv::Component {
public:
    int calls = 0;
    // Adds up the raised values instead of counting raises, so one raise with 3 leaves calls at 3.
    void OnValue(int v) { calls += v; }
};

TEST(Handle, ReadsEmptyOnceTheObjectIsDestroyedEvenIfTheSlotIsReused) {
    Engine engine;
    GameObject* a = engine.ActiveScene().CreateGameObject("a");
    dv::Handle<GameObject> h(a);
    dv::Handle<dv::Transform> ht(&a->GetTransform());
    EXPECT_EQ(h.Get(), a);
    GameObject::DestroyImmediate(a);
    // Finishes the frame after the destroy, so that the next object created may land on the same
    // memory.
    engine.Step(0.01);
    GameObject* b = engine.ActiveScene().CreateGameObject("b"); // likely takes the freed slot
    EXPECT_FALSE(h);
    EXPECT_FALSE(ht);
    EXPECT_NE(h.Get(), b);
    EXPECT_TRUE(dv::Handle<GameObject>(b));
}

TEST(Handle, DefaultAndNullHandlesAreEmpty) {
    dv::Handle<GameObject> a;
    dv::Handle<GameObject> b(nullptr);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(a.Get(), nullptr);
}

TEST(Event, RaisingWithNoListenersIsFine) {
    dv::Event<int> e;
    EXPECT_NO_THROW(e.Invoke(1));
}

TEST(Event, ListenersRunInOrderAndCanBeRemovedByToken) {
    dv::Event<int> e;
    std::vector<int> seen;
    auto first = e.Add([&](int v) { seen.push_back(v); });
    e.Add([&](int v) { seen.push_back(v * 10); });
    e.Invoke(1);
    // The first removal reports success and the second failure, because the token is spent.
    // Invoke(1) gave 1 and 10; Invoke(2) reaches only the second listener and gives 20.
    EXPECT_TRUE(e.Remove(first));
    EXPECT_FALSE(e.Remove(first));
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

TEST(Event, AListenerMayRemoveItselfOrAddAnotherWhileTheEventIsRaised) {
    dv::Event<> e;
    int a = 0, b = 0;
    // Declared ahead of the Add because the listener captures it by reference and reads it only
    // when raised, by which time it has been assigned.
    dv::EventToken self;
    self = e.Add([&] {
        ++a;
        e.Remove(self);
        e.Add([&] { ++b; }); // joins from the next raise on
    });
    e.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    e.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST(Event, AMemberListenerIsDroppedWhenItsComponentIsDestroyed) {
    Engine engine;
    auto* l = engine.ActiveScene().CreateGameObject("l")->AddComponent<Listener>();
    dv::Event<int> e;
    e.Add(l, &Listener::OnValue);
    e.Invoke(3);
    EXPECT_EQ(l->calls, 3);
    GameObject::DestroyImmediate(&l->GetGameObject());
    EXPECT_NO_THROW(e.Invoke(3));
    // Counted after the raise, so this does not tell whether the entry goes at the destroy or at
    // the raise.
    EXPECT_EQ(e.Count(), 0u);
}

TEST(Event, AThrowingListenerStopsTheRaiseAndReachesTheCaller) {
    dv::Event<> e;
    int after = 0;
    e.Add([] { throw std::runtime_error("x"); });
    e.Add([&] { ++after; });
    EXPECT_THROW(e.Invoke(), std::runtime_error);
    EXPECT_EQ(after, 0);
    e.Clear();
    EXPECT_NO_THROW(e.Invoke());
}

} // namespace
