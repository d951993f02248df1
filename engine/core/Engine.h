// The frame loop and the owner of the current scene, the routines and the per-frame lists.
//
// Order of one frame (Step):
//   1. time advances; systems' BeginFrame (input)
//   2. Start of components enabled since the last frame
//   3. fixed steps for the scaled time accumulated (none at time scale 0): FixedUpdate,
//      systems' FixedStep (physics, triggers, collisions), fixed-step routines
//   4. Update
//   5. routines: next-frame, timed and condition waits
//   6. systems' AfterUpdate (navigation agents, animation), then LateUpdate
//   7. systems' Render
//   8. end-of-frame routines
//   9. destruction: due delayed destroys, then memory of destroyed objects is freed
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace dv {

/// An engine service driven by the frame loop (physics, navigation, input, UI, audio...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterUpdate() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    virtual void SceneUnloading(Scene& /*scene*/) {} ///< before the objects of a replaced scene die
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    Scene& ActiveScene() { return *scene_; }
    /// Destroys the current scene's objects (their OnDisable and OnDestroy run) and makes
    /// `scene` current and live.
    void ReplaceScene(std::unique_ptr<Scene> scene);
    Event<Scene&> SceneLoaded;

    /// Runs one frame of `realDeltaSeconds` of real time (clamped to the maximum frame time).
    void Step(double realDeltaSeconds);

    void AddSystem(EngineSystem* system); ///< not owned; called in the order added
    void RemoveSystem(EngineSystem* system);
    template <class T> T* FindSystem() const {
        for (auto* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    RoutineScheduler& Routines() { return routines_; }

    // Application events.
    void SetPaused(bool paused); ///< OnApplicationPause on every active component
    void SetFocused(bool focused);
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    void DeliverQuit(); ///< OnApplicationQuit on every active component (once)

    size_t UpdateListSize() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Scene;

    // Lifecycle plumbing used by objects and components.
    void ObjectActivated(GameObject& go);
    void ObjectDeactivated(GameObject& go);
    void Wake(Component& c); ///< Awake, after listing a manager in its scene
    void ComponentAdded(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void KillObject(GameObject& go);
    void KillComponent(Component& c);
    void KillAll(Scene& scene);
    void SweepDestroyed(Scene& scene);
    void ScheduleDestroy(Object* object, float delay);
    void DropFromList(Component& c, int list);
    void AddToLists(Component& c);

    /// By index: a system may add another while it is called (a scene load that wakes an audio
    /// listener adds the audio system), which would move the vector under an iterator.
    template <class Call> void EachSystem(Call call) {
        for (size_t i = 0; i < systems_.size(); ++i)
            call(*systems_[i]);
    }
    void RunStarts();
    void RunFrameList(int list);
    void ProcessDestroys();
    void FreeGraveyard();

    struct FrameList {
        std::vector<Component*> items;
        bool dirty = false;
    };
    FrameList lists_[3]; ///< Update, LateUpdate, FixedUpdate
    std::vector<Handle<Component>> pendingStart_;
    struct Delayed {
        Handle<Object> target;
        double at;
    };
    std::vector<Delayed> delayed_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<Handle<GameObject>> compactComponents_;
    std::vector<EngineSystem*> systems_;
    RoutineScheduler routines_;
    std::unique_ptr<Scene> scene_;
    double fixedAccumulator_ = 0;
    double smoothAccumulator_ = 0;
    bool quitRequested_ = false;
    bool bulkKill_ = false;
    bool sceneNeedsSweep_ = false;
    bool quitDelivered_ = false;
    Engine* previous_ = nullptr;
};

} // namespace dv
