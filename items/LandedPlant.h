// A crop in the ground of a planting area: it grows with the game clock while the player is near
// and, once ripe, gives a number of harvest items fixed when it was planted.
#pragma once

#include "core/DateTime.h"
#include "core/MyBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"

#include <string>

namespace Duskvane {

class LandedPlant : public dv::ComponentT<LandedPlant, MyBehaviour> {
public:
    static constexpr float minDistanceToPlayer = 20.0f; ///< growth is checked only this close

    dv::TemplateRef droped; ///< the harvest item
    int minCountDroped = 1;
    int maxCountDroped = 1;
    int dayMaturation = 1;          ///< game days until ripe
    float startHeight = 1.0f;       ///< vertical scale when planted
    float heightFullMaturation = 0; ///< vertical scale added over the growth
    DateTime plantingDate{};        ///< saved
    int countDroped = 0;            ///< saved
    float countTotalHours = 24.0f;
    bool endMaturation = false;

    void Awake() override;
    void Update() override;
    static void Reflect(dv::TypeBuilder<LandedPlant>& b);

    /// Starts a new crop: planted now, its harvest count drawn from the range (both ends included).
    void Planting();
    bool IsMatured() const { return endMaturation; }
    /// "{days} {day word}" while a whole day is left, else "{hours rounded up} {hour word}".
    std::string TimeToMatured() const;
    /// Drops the harvest in front of the player's feet as if dropped by the player, then removes the crop;
    /// false (logged, nothing lost) when the harvest item cannot be made.
    bool Collect();

    /// Seconds of game time left until ripe (negative once past).
    int64_t SecondsLeft() const;
    /// Applies the growth for the clock reading `now`.
    void Grow(const DateTime& now);
};

} // namespace Duskvane
