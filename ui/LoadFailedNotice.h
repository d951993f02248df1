// What the player sees when a save cannot be loaded: a panel over everything with the reason, in
// every scene. In a location whose own restore failed it offers only the main menu (the location
// holds nothing of the game); where the game still runs, or in the menu, it can also be closed.
// The game stays frozen while it shows.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "persistence/SaveError.h"

#include <optional>
#include <string>

namespace dv {
class Button;
class Engine;
class GameObject;
class Text;
} // namespace dv

namespace Duskvane {

class LoadFailedNotice : public dv::ComponentT<LoadFailedNotice, MyBehaviour> {
public:
    static constexpr const char* templatePath = "UI/LoadFailedNotice";
    static constexpr float buttonSpacing = 170; ///< each button's centre from the middle, when both show

    /// Puts a notice into every scene `engine` loads from now on (and the one it runs).
    static void Install(dv::Engine& engine);
    /// The next scene's notice shows this failure once it starts (the command line refused the
    /// save before any scene ran).
    static void ShowInNextScene(const SaveError& error);

    void Show(const std::string& text);
    void Close();
    void GoToMenu();
    bool IsShown() const;
    /// Whether the notice offers to go back to what runs behind it.
    bool OffersClose() const;
    /// The reason shown, its sentence and the detail line joined by "\n".
    std::string ShownText() const;

    void Awake() override;
    void Start() override;
    static void Reflect(dv::TypeBuilder<LoadFailedNotice>& b);

    // Template data.
    dv::Handle<dv::GameObject> screen;
    dv::Handle<dv::Text> body;   ///< what went wrong, for the player
    dv::Handle<dv::Text> detail; ///< the file and the reason, for support
    dv::Handle<dv::Button> buttonMenu;
    dv::Handle<dv::Button> buttonClose;

private:
    void OnLoadingFailed(const std::string& text);

    bool frozeGame = false;
    static inline std::optional<SaveError> pending;
};

} // namespace Duskvane
