/*
 * Turns the game time passed since planting into a crop's height and finally into harvest items.
 * Planting stores the date and draws the harvest count; Update then hands the clock to Grow while
 * the player is near, until Grow sets endMaturation. Height is worked out from the planting date
 * rather than added up, so time spent away is caught up on return. Awake has to run before Grow,
 * which divides by the total hours set there. Collect creates the harvest through ItemsManager and
 * removes the crop.
 */
#include "items/LandedPlant.h"

#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/scene/Templates.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "text/TextFormat.h"
#include "text/UIText.h"
#include "world/GameTimeManager.h"

#include <algorithm>
#include <cmath>

namespace Duskvane {

namespace {
constexpr int64_t secondsPerHour = 3600;
constexpr int64_t secondsPerDay = 24 * secondsPerHour;

const dv::Transform* PlayerRoot() {
    if (const GameManager* manager = GameManager::Instance()) return manager->GetTransform().Parent();
    return nullptr;
}

std::string Word(const char* key, int64_t n) {
    const UIText* texts = UIText::Instance();
    const std::string number = std::to_string(n);
    const std::string word =
        texts ? FormatText(texts->GetTextFromDict(key), {number}, GameSettings::LanguageAlias())
              : std::string();
    return number + " " + word;
}
} // namespace

void LandedPlant::Reflect(dv::TypeBuilder<LandedPlant>& b) {
    b.Field("droped", &LandedPlant::droped)
        .Field("minCountDroped", &LandedPlant::minCountDroped)
        .Field("maxCountDroped", &LandedPlant::maxCountDroped)
        .Field("dayMaturation", &LandedPlant::dayMaturation)
        .Field("startHeight", &LandedPlant::startHeight)
        .Field("heightFullMaturation", &LandedPlant::heightFullMaturation)
        .Field("countDroped", &LandedPlant::countDroped);
}

void LandedPlant::Awake() {
    countTotalHours = float(dayMaturation) * 24.0f;
}

void LandedPlant::Planting() {
    if (GameTimeManager* clock = GameTimeManager::Instance()) plantingDate = clock->GameTime();
    // Ordering the two bounds lets the range be drawn even when the minimum is set above the
    // maximum.
    const int low = std::min(minCountDroped, maxCountDroped);
    const int high = std::max(minCountDroped, maxCountDroped);
    countDroped = dv::Random::Global().RangeInclusive(low, high);
}

int64_t LandedPlant::SecondsLeft() const {
    const GameTimeManager* clock = GameTimeManager::Instance();
    // Without a clock the planting date stands in for now, so the whole growing time is reported
    // as left.
    const DateTime now = clock ? clock->GameTime() : plantingDate;
    return plantingDate.AddSeconds(int64_t(dayMaturation) * secondsPerDay).SecondsSince(now);
}

void LandedPlant::Update() {
    if (endMaturation) return;
    const dv::Transform* root = PlayerRoot();
    // Distance is measured to the player's root; without a root the crop does not grow.
    if (!root || (root->Position() - GetTransform().Position()).Magnitude() > minDistanceToPlayer) return;
    if (const GameTimeManager* clock = GameTimeManager::Instance()) Grow(clock->GameTime());
}

void LandedPlant::Grow(const DateTime& now) {
    const double hoursLeft =
        double(plantingDate.AddSeconds(int64_t(dayMaturation) * secondsPerDay).SecondsSince(now)) /
        secondsPerHour;
    // A crop of no days is ripe at once rather than dividing by zero.
    const double growth = countTotalHours > 0 ? 1.0 - hoursLeft / countTotalHours : 2.0;
    dv::Vector3 scale = GetTransform().LocalScale();
    // With 2 days to ripen and 12 hours left, growth is 1 - 12/48 = 0.75; a start height of 1 and
    // an added height of 2 then give 2.5. Growth of exactly 1 reaches full height, but the crop
    // counts as ripe only once the clock has moved past that moment.
    if (growth <= 1.0) {
        scale.y = startHeight + float(growth) * heightFullMaturation;
    } else {
        scale.y = startHeight + heightFullMaturation;
        endMaturation = true;
    }
    GetTransform().SetLocalScale(scale);
}

std::string LandedPlant::TimeToMatured() const {
    const int64_t left = std::max<int64_t>(0, SecondsLeft());
    const int64_t days = left / secondsPerDay;
    if (days > 0) return Word("notMaturedDays", days);
    // Adding one second less than an hour rounds up: 5400 seconds give 2 hours, and 0 stays 0.
    // Whole days above are rounded down, so 90000 seconds show as 1 day.
    return Word("notMaturedHours", (left + secondsPerHour - 1) / secondsPerHour);
}

// Ripeness is not checked here, so callers need to consult IsMatured first.
bool LandedPlant::Collect() {
    ItemsManager* items = ItemsManager::Instance();
    const dv::GameObject* prototype = droped.Empty() ? nullptr : dv::Templates::Get(droped.Path());
    const auto* harvest = prototype ? prototype->GetComponent<Behaviour::Inventory::Types::Item>() : nullptr;
    if (!harvest || !items) {
        // Keep the crop: removing it without its harvest would lose the items.
        dv::Log::Error("[LandedPlant] ", GetGameObject().Name(), " has no harvest item '", droped.Path(),
                       "'");
        return false;
    }
    for (int i = 0; i < countDroped; ++i)
        items->AddToDropedShowOnScene(*harvest, 1.0f, GetTransform().Position(), dv::Vector3(), true);
    dv::GameObject::Destroy(&GetGameObject());
    return true;
}

} // namespace Duskvane
