// Colours chosen nature materials (grass, leaves, water...) by the time of day: each material has
// colour keys at fractions of the day, listed from the latest to the earliest, and its "_Color"
// moves from one key to the next as the day passes. Repainted when the location has loaded and on
// every clock tick.
#pragma once

#include "core/DateTime.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace Duskvane {

class GameTimeManager;

class NatureMaterialsPainter : public dv::ComponentT<NatureMaterialsPainter> {
public:
    static constexpr int MinutesCountInDay = 1440;

    struct ColorByTimeData {
        float timeFactor = 0; ///< fraction of the day, 0..1
        dv::Color color;
        static void Reflect(dv::TypeBuilder<ColorByTimeData, ColorByTimeData>& b);
    };
    struct MaterialColorData {
        std::string material;                         ///< material asset path
        std::vector<ColorByTimeData> colorByTimeData; ///< latest time of day first
        static void Reflect(dv::TypeBuilder<MaterialColorData, MaterialColorData>& b);
    };

    // Scene data.
    std::vector<MaterialColorData> materialColorDatas;
    dv::Handle<GameTimeManager> gameTimeManager; ///< empty: the scene's

    /// The colour of one material's keys at `t` (fraction of the day); white without keys.
    static dv::Color ColorAt(const std::vector<ColorByTimeData>& keys, float t);
    /// Paints every listed material for the clock's time.
    void Paint();

    void Start() override;
    void OnDestroy() override;
    static void Reflect(dv::TypeBuilder<NatureMaterialsPainter>& b);

private:
    GameTimeManager* Clock() const;

    dv::EventToken tickToken, loadingToken;
};

} // namespace Duskvane
