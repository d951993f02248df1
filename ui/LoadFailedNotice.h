// What the player sees when a save cannot be loaded: a panel over everything with the reason, in
// every scene. It also warns when the saves can only go to a temporary folder. In a location whose own
// restore failed it offers only the main menu (the location holds nothing of the game); where the game still
// runs, or in the menu, it can also be closed. The game stays frozen while it shows.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "persistence/SaveError.h"

#include <deque>
#include <optional>
#include <string>

namespace dv {
class Button;
class Engine;
class GameObject;
class Text;
} // namespace dv

namespace Duskvane {

class LocalizationField;

class LoadFailedNotice : public dv::ComponentT<LoadFailedNotice, MyBehaviour> {
public:
    static constexpr const char* templatePath = "UI/LoadFailedNotice";
    static constexpr float buttonSpacing = 170; ///< each button's centre from the middle, when both show

    /// Puts a notice into every scene `engine` loads from now on (and the one it runs).
    static void Install(dv::Engine& engine);
    /// The next scene's notice shows this failure once it starts (the command line refused the
    /// save before any scene ran).
    static void ShowInNextScene(const SaveError& error);
    /// When the game's folders fell back to a temporary one (which the system may empty), the next
    /// scene warns of it. Returns whether there is anything to warn of.
    static bool WarnOfTemporaryFoldersInNextScene();

    void Show(const std::string& text);
    /// `titleKey` is the interface text key of the panel's title.
    void Show(const std::string& titleKey, const std::string& text);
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
    dv::Handle<LocalizationField> title;
    dv::Handle<dv::Text> body;   ///< what went wrong, for the player
    dv::Handle<dv::Text> detail; ///< the file and the reason, for support
    dv::Handle<dv::Button> buttonMenu;
    dv::Handle<dv::Button> buttonClose;

private:
    void OnLoadingFailed(const std::string& text);

    /// What the next scene shows, in turn: a notice closed shows the next one.
    struct Pending {
        std::optional<SaveError> error;
        std::string titleKey, bodyKey, detail; ///< without an error
    };
    void ShowNextPending();

    bool frozeGame = false;
    static inline std::deque<Pending> pending;
};

} // namespace Duskvane
