// Components the asset and scene tests build from data: one of every field kind, a small squad
// whose members refer to each other (for remapping), and a probe that records its lifecycle.
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <string>
#include <vector>

namespace dvtest {

/// Registers the classes below; the test binary's main calls it.
void RegisterTestComponents();

enum class Mood { Calm, Angry };
DV_ENUM_NAMES(Mood, {"Calm", Mood::Calm}, {"Angry", Mood::Angry})

struct Waypoint {
    dv::Vector3 position;
    float wait = 0;
    dv::Handle<dv::GameObject> marker;
    static void Reflect(dv::TypeBuilder<Waypoint, Waypoint>& b);
};

class TestKinds : public dv::Component {
public:
    bool flag = false;
    int count = 0;
    uint8_t small = 0;
    float speed = 0;
    double precise = 0;
    std::string caption;
    Mood mood = Mood::Calm;
    dv::Vector2 size;
    dv::Vector3 offset;
    dv::Vector4 weights;
    dv::Quaternion facing;
    dv::Color tint;
    dv::AnimationCurve falloff;
    std::vector<int> levels;
    std::vector<dv::Vector3> points;
    std::vector<Mood> moods;
    std::vector<bool> switches;
    dv::TextureRef icon;
    dv::SoundRef hitSound;
    dv::TemplateRef spawn;
    static void Reflect(dv::TypeBuilder<TestKinds>& b);
};

class TestSquad;

class TestSoldier : public dv::Component {
public:
    int rank = 0;
    dv::Handle<TestSquad> squad;
    dv::Handle<dv::GameObject> badge;
    int awakeCalls = 0; ///< runtime state, not reflected: a clone starts again from 0
    void Awake() override { ++awakeCalls; }
    static void Reflect(dv::TypeBuilder<TestSoldier>& b);
};

class TestVeteran : public TestSoldier {
public:
    float medals = 0;
    static void Reflect(dv::TypeBuilder<TestVeteran>& b);
};

class TestSquad : public dv::Component {
public:
    dv::Handle<dv::GameObject> leader;
    dv::Handle<TestSoldier> first;
    std::vector<dv::Handle<dv::GameObject>> members;
    std::vector<Waypoint> route;
    float morale = 0;
    static void Reflect(dv::TypeBuilder<TestSquad>& b);
};

/// Appends "label.Hook" to LifecycleProbe::events for Awake, Start, OnDisable and OnDestroy.
class LifecycleProbe : public dv::Component {
public:
    std::string label;
    static inline std::vector<std::string>* events = nullptr;
    static void Reflect(dv::TypeBuilder<LifecycleProbe>& b);
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (events) events->push_back(label + "." + hook);
    }
};

} // namespace dvtest
