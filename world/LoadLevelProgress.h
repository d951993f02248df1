// The loading overlay: a progress bar while a scene loads; once the location has restored itself
// it offers a start button, and starts by itself after autoStartGameTime real seconds (the game is
// frozen meanwhile, so game time would never get there).
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Managers.h"

namespace dv {
class Button;
class GameObject;
class Image;
} // namespace dv

namespace Duskvane {

class LoadLevelProgress : public dv::ComponentT<LoadLevelProgress, MyBehaviour> {
public:
    static constexpr float autoStartGameTime = 5.0f; ///< real seconds

    static LoadLevelProgress* Instance() { return dv::Managers::Get<LoadLevelProgress>(); }

    dv::Handle<dv::GameObject> loadGame; ///< the overlay
    dv::Handle<dv::Image> pbValue;       ///< the progress bar (filled image)
    dv::Handle<dv::Button> buttonStartGame;
    dv::Handle<dv::GameObject> captionLoading;

    bool Visible() const;
    void SetVisible(bool visible);
    float LoadProgress() const;
    void SetLoadProgress(float value);
    void StopTimer();

    void Start() override;

    static void Reflect(dv::TypeBuilder<LoadLevelProgress>& b);

private:
    void LoadingComplete();
    void StartGame() { SetVisible(false); }
    dv::Routine AutoStart();

    dv::RoutineHandle timer;
};

} // namespace Duskvane
