// The location's calendar clock and its look over the day. The clock advances 59 game seconds for
// every 2 seconds of scaled time and announces each tick (hunger, the display's clock and the
// nature colours listen); it lights the player's torch from 22:00 to 05:00. Four key moments
// (morning, day, evening, night) each have a sky texture set, a lightmap tint that is also the
// ambient light, and a fog colour; between them the skies cross-fade and the colours blend. The
// look starts once the location has finished loading and is refreshed every 15 real seconds.
#pragma once

#include "engine/scene/Managers.h"

#include "core/DateTime.h"
#include "core/MyBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

#include <memory>
#include <optional>
#include <string>

namespace dv {
class GameObject;
class Light;
class Material;
} // namespace dv

namespace Duskvane {

class GameTimeManager : public MyBehaviour {
public:
    enum class TypeTimeOfDay { Morning = 0, Day = 1, Evening = 2, Night = 3 };

    /// One sky: the six sides of the sky box.
    struct SkyboxTextures {
        dv::TextureRef Front, Back, Left, Right, Up, Down;
        bool operator==(const SkyboxTextures&) const = default;
        static void Reflect(dv::TypeBuilder<SkyboxTextures, SkyboxTextures>& b);
    };

    /// What the time of day shows: the two key moments being blended and how far.
    struct Look {
        TypeTimeOfDay firstSky, secondSky;
        TypeTimeOfDay firstColors, secondColors;
        float blend = 0; ///< 0 = the first only, 1 = the second only
    };

    static constexpr int HoursStartTorch = 22, HoursEndTorch = 5;
    static constexpr float speed = 2.0f; ///< real (scaled) seconds per tick
    static constexpr int step = 59;      ///< game seconds per tick

    static GameTimeManager* Instance() { return dv::Managers::Get<GameTimeManager>(); }

    /// Raised on every tick and every assignment of GameTime.
    dv::Event<> OnGameTimeChanged;

    DateTime GameTime() const { return gameTime; }
    void SetGameTime(DateTime value);
    void SetGameTimeWithoutNotify(DateTime value) { gameTime = value; }

    /// Shows the look of the current time: sky, ambient light, fog and the lightmaps' tint (at once,
    /// or spread over frames).
    void SetSkyboxAndColorByCurrentTimeOfDay(bool lightmapImmediately);

    /// Both ends included; an interval whose second end is earlier crosses midnight. Seconds of
    /// the day.
    static bool TimeInInterval(int now, int first, int second);
    /// The look at a time of day (seconds since midnight), from the key moments' intervals.
    Look LookAt(int secondsOfDay) const;
    /// The torch's rule: lit from 22:00 to 05:00, both included.
    static bool TorchLit(int secondsOfDay);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    static void Reflect(dv::TypeBuilder<GameTimeManager>& b);

    // Scene data.
    bool isEnabledVisual = true;
    float intervalBetweenChangeAppearance = 15; ///< real seconds between look updates
    std::string skyboxMat;                      ///< material asset path: two sky sets and "_Blend"
    std::string fogPlaneMaterial;           ///< material asset path of the distant fog plane; may be empty
    dv::Handle<dv::GameObject> playerTorch; ///< empty: the player rig's "Torch"
    int morningMin = 5 * 3600, morningMax = 6 * 3600; ///< seconds of the day
    int dayMin = 8 * 3600, dayMax = 17 * 3600;
    int eveningMin = 19 * 3600, eveningMax = 21 * 3600;
    int nightMin = 22 * 3600, nightMax = 4 * 3600;
    SkyboxTextures daySkybox, morningSkybox, eveningSkybox, nightSkybox;
    dv::Color morningLightmap, dayLightmap, eveningLightmap, nightLightmap;
    dv::Color morningFog, dayFog, eveningFog, nightFog;
    std::string startTime; ///< "MM/dd/yyyy HH:mm:ss" a scene without a save starts from; empty: keep
    bool lookWithoutLoading =
        false; ///< a scene no save is loaded into (a test ground) shows its look at once
    /// The scene's sun follows the tint too (its own intensity times the tint's strongest channel),
    /// for scenes lit by a sun rather than by baked lightmaps alone.
    bool dimSunByTint = true;

    std::optional<SkyboxTextures> firstTemp, secondTemp;
    std::optional<TypeTimeOfDay> firstTime, secondTime;
    DateTime gameTime;
    float fogPlaneAlpha = 1;
    float timer = 0;
    dv::Color firstAmbColor, firstFogColor, secondAmbColor, secondFogColor;

private:
    void BlendColors(TypeTimeOfDay first, TypeTimeOfDay second, float blend, bool lightmapImmediately);
    void BindSky(const SkyboxTextures& set, int slot);
    const SkyboxTextures& Sky(TypeTimeOfDay time) const;
    void KeyColors(TypeTimeOfDay time, dv::Color& lightmap, dv::Color& fog) const;
    dv::GameObject* Torch();
    void StartLook();
    dv::Routine ChangeAppearance();

    std::shared_ptr<dv::Material> sky, fogPlane;
    dv::Handle<dv::Light> sun;
    float sunIntensity = 1; ///< the sun's own, taken the first time the look is shown
    dv::EventToken loadingToken;
    dv::RoutineHandle lookRoutine;
};

DV_ENUM_NAMES(GameTimeManager::TypeTimeOfDay, {"Morning", GameTimeManager::TypeTimeOfDay::Morning},
              {"Day", GameTimeManager::TypeTimeOfDay::Day},
              {"Evening", GameTimeManager::TypeTimeOfDay::Evening},
              {"Night", GameTimeManager::TypeTimeOfDay::Night})

} // namespace Duskvane
