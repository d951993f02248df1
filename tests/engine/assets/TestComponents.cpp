/*
 * Describes the test components to the engine's reflection: a Reflect function pairs the name a
 * field has in data with a pointer to the member that holds it. RegisterTestComponents hands the
 * five component classes to the registry, so it has to run before anything builds them from data
 * by name. Waypoint is not registered, being a plain struct that is reached only as the element
 * type of TestSquad::route. A member that no Reflect lists stays out of the data.
 */
#include "tests/engine/assets/TestComponents.h"

#include "engine/assets/ComponentRegistry.h"

namespace dvtest {

void RegisterTestComponents() {
    using R = dv::ComponentRegistry;
    R::Register<TestKinds>();
    R::Register<TestSoldier>();
    R::Register<TestVeteran>();
    R::Register<TestSquad>();
    R::Register<LifecycleProbe>();
}

void Waypoint::Reflect(dv::TypeBuilder<Waypoint, Waypoint>& b) {
    b.Field("position", &Waypoint::position)
        .Field("wait", &Waypoint::wait)
        .Field("marker", &Waypoint::marker);
}

void TestKinds::Reflect(dv::TypeBuilder<TestKinds>& b) {
    b.Field("flag", &TestKinds::flag)
        .Field("count", &TestKinds::count)
        .Field("small", &TestKinds::small)
        .Field("speed", &TestKinds::speed)
        .Field("precise", &TestKinds::precise)
        .Field("caption", &TestKinds::caption)
        .Field("mood", &TestKinds::mood)
        .Field("size", &TestKinds::size)
        .Field("offset", &TestKinds::offset)
        .Field("weights", &TestKinds::weights)
        .Field("facing", &TestKinds::facing)
        .Field("tint", &TestKinds::tint)
        .Field("falloff", &TestKinds::falloff)
        .Field("levels", &TestKinds::levels)
        .Field("points", &TestKinds::points)
        .Field("moods", &TestKinds::moods)
        .Field("switches", &TestKinds::switches)
        .Field("icon", &TestKinds::icon)
        .Field("hitSound", &TestKinds::hitSound)
        .Field("spawn", &TestKinds::spawn);
}

void TestSoldier::Reflect(dv::TypeBuilder<TestSoldier>& b) {
    b.Field("rank", &TestSoldier::rank)
        .Field("squad", &TestSoldier::squad)
        .Field("badge", &TestSoldier::badge);
}

void TestVeteran::Reflect(dv::TypeBuilder<TestVeteran>& b) {
    // Inherit names the base whose own Reflect lists rank, squad and badge, so only the field this
    // class adds is listed here.
    b.Inherit<TestSoldier>().Field("medals", &TestVeteran::medals);
}

void TestSquad::Reflect(dv::TypeBuilder<TestSquad>& b) {
    b.Field("leader", &TestSquad::leader)
        .Field("first", &TestSquad::first)
        .Field("members", &TestSquad::members)
        .Field("route", &TestSquad::route)
        .Field("morale", &TestSquad::morale);
}

void LifecycleProbe::Reflect(dv::TypeBuilder<LifecycleProbe>& b) {
    // The static events pointer belongs to the class and not to one probe, so only the label is
    // data.
    b.Field("label", &LifecycleProbe::label);
}

} // namespace dvtest
