// The big map over the frozen game: the location's picture with its name, the player's place and
// heading, the story's target, and a mark on each cache the player saved here (added as caches are
// saved, never removed while the location lives). M or the small map opens it.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "engine/scene/Managers.h"
#include "ui/ScreenPopup.h"

#include <map>
#include <string>

namespace dv {
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace dv

namespace Duskvane {

class BigMapPopup : public dv::ComponentT<BigMapPopup, UI::ScreenPopup> {
public:
    static BigMapPopup* Instance() { return dv::Managers::Get<BigMapPopup>(); }

    /// Freezes the game and shows the map.
    void OpenPopup() { SetVisible(true); }
    /// Unfreezes the game and hides the map.
    void ClosePopup() { SetVisible(false); }
    /// Places the player and the target and adds the marks of newly saved caches.
    void Refresh();
    const std::map<std::string, dv::Handle<dv::GameObject>>& CachesIcons() const {
        return instantiatedCachesIcons;
    }

    void Start() override;
    void Update() override;
    static void Reflect(dv::TypeBuilder<BigMapPopup>& b);

    // Scene data.
    dv::Handle<dv::GameObject> screen; ///< the map's root, shown and hidden
    dv::Handle<dv::Text> locationName;
    dv::Handle<dv::Image> locationMapImage;
    dv::Handle<dv::RectTransform> minimapTransform;
    dv::Handle<dv::RectTransform> playerPicTransform;
    dv::Handle<dv::RectTransform> targetPicTransform;
    dv::Handle<dv::GameObject> cacheIcon; ///< template of a cache's mark
    dv::Handle<dv::Button> openButton;    ///< the small map

protected:
    dv::GameObject* ScreenRoot() override { return screen.Get(); }
    void OnShow() override { Refresh(); }

private:
    void AddCachesIcons();

    std::map<std::string, dv::Handle<dv::GameObject>> instantiatedCachesIcons;
    bool pictureShown = false;
};

} // namespace Duskvane
