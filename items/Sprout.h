// A seedling: planted in the planting area it becomes its landed plant, which grows into a crop.
#pragma once

#include "items/Item.h"

namespace Duskvane::Behaviour::Inventory::Types {

class Sprout : public Item {
public:
    dv::TemplateRef landedPlant; ///< the landed plant template it becomes when planted
    bool isDroped = true;        ///< whether it may be dropped or sold

    bool IsDroped() const override { return isDroped; }

    static void Reflect(dv::TypeBuilder<Sprout>& b);
};

} // namespace Duskvane::Behaviour::Inventory::Types
