// Every player setting as a typed property over the preferences store, with its default.
// Nothing is cached: each read and write goes to the store at the moment it is used.
#pragma once

#include "core/SaveVersion.h"
#include "engine/assets/EnumNames.h"
#include "engine/core/Event.h"

#include <array>
#include <string>

namespace Duskvane {

enum class TypeQualityLevel : int { Low = 0, Middle = 1, High = 2 };
enum class TypeMovementControll : int { Joystick = 0, Arrows = 1 };
enum class TypeRotationControll : int { Joystick = 0, Touchpad = 1 };
enum class TypeSensetivityMovementAndRotation : int { Low = 0, Middle = 1, High = 2 };
DV_ENUM_NAMES(TypeQualityLevel, {"Low", TypeQualityLevel::Low}, {"Middle", TypeQualityLevel::Middle},
              {"High", TypeQualityLevel::High})

/// Language numbers as the device reports them.
namespace Language {
inline constexpr int Belarusian = 3;
inline constexpr int English = 10;
inline constexpr int German = 15;
inline constexpr int Russian = 30;
inline constexpr int Ukrainian = 38;
} // namespace Language

/// Every key the game keeps in the preferences store; no other key is used.
namespace PreferenceKeys {
inline constexpr const char* QualityLevel = "qualityLevel";
inline constexpr const char* Lang = "lang";
inline constexpr const char* Music = "music";
inline constexpr const char* RotationControll = "rotationControll";
inline constexpr const char* SensetivityMovementAndRotation = "sensetivityMovementAndRotation";
inline constexpr const char* AutoaimByDistance = "autoaimByDistance";
inline constexpr const char* LastRespawnDateTime = "lastRespawnDateTime";
inline constexpr const char* HelpPopupNumber = "helpPopupNumber";
inline constexpr const char* ButtonVkontaktePressed = "buttonVkontaktePressed";
inline constexpr const char* LastDateOfReviewShow = "lastDateOfReviewShow";
inline constexpr const char* WasSequelUrlOpened = "wasSequelUrlOpened";
inline constexpr const char* LastSequelPromotionShownTime = "lastSequelPromotionShownTime";
inline constexpr const char* ReturnToGameNotificationId = "returnToGameNotificationId";
inline constexpr const char* ReturnToGameNotificationLongId = "returnToGameNotificationLongId";
inline constexpr std::array<const char*, 14> All = {QualityLevel,
                                                    Lang,
                                                    Music,
                                                    RotationControll,
                                                    SensetivityMovementAndRotation,
                                                    AutoaimByDistance,
                                                    LastRespawnDateTime,
                                                    HelpPopupNumber,
                                                    ButtonVkontaktePressed,
                                                    LastDateOfReviewShow,
                                                    WasSequelUrlOpened,
                                                    LastSequelPromotionShownTime,
                                                    ReturnToGameNotificationId,
                                                    ReturnToGameNotificationLongId};
} // namespace PreferenceKeys

class GameSettings {
public:
    /// The offered languages, in the order the language popup lists them.
    static constexpr std::array<int, 4> AviableLanguages = {Language::Russian, Language::English,
                                                            Language::German, Language::Ukrainian};

    /// The save format version the writer produces.
    static std::string CurrentVersion() { return currentSaveVersion; }

    static TypeQualityLevel QualityLevel();
    /// Stores the level, then raises OnQualityLevelChanged.
    static void SetQualityLevel(TypeQualityLevel level);

    static bool MusicEnabled();
    static void SetMusicEnabled(bool enabled);

    /// The stored language; on first use the device language (Belarusian as Russian, anything not
    /// offered as English), written back.
    static int CurrentLanguage();
    /// Stores a new language and raises OnLanguageChanged, on which the text tables of the running
    /// scene reload; the same language does neither.
    static void SetCurrentLanguage(int language);
    /// The alias of CurrentLanguage (LanguageAliasOf).
    static std::string LanguageAlias();
    /// "En", "De", "Ru", "Ua" for the language numbers 10, 15, 30, 38; throws
    /// std::invalid_argument for any other language.
    static std::string LanguageAliasOf(int language);

    static TypeMovementControll MovementControl() { return TypeMovementControll::Joystick; }
    static TypeRotationControll RotationControll();
    static void SetRotationControll(TypeRotationControll type);
    static TypeSensetivityMovementAndRotation SensetivityMovementAndRotation();
    static void SetSensetivityMovementAndRotation(TypeSensetivityMovementAndRotation value);
    /// Low 57, High 75, anything else 66.
    static int MovementAndRotationRealSensetivity();

    /// True when absent or not a boolean text.
    static bool AutoaimByDistanceEnabled();
    /// Stores the value, then raises OnAutoaimEnabledChanged.
    static void SetAutoaimByDistanceEnabled(bool enabled);

    /// A throwing subscriber is reported and every subscriber is dropped.
    static dv::Event<>& OnQualityLevelChanged();
    /// A throwing subscriber is swallowed and every subscriber is dropped.
    static dv::Event<>& OnAutoaimEnabledChanged();
    /// Raised after a new language is stored. The text tables' reload listens from start-up
    /// (RegisterTextComponents); a throwing subscriber's error reaches the caller.
    static dv::Event<>& OnLanguageChanged();

    /// "True"/"False" as the store keeps booleans.
    static const char* BoolText(bool value) { return value ? "True" : "False"; }
    static bool ParseBool(const std::string& text, bool& out);
};

} // namespace Duskvane
