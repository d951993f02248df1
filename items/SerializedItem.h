// The compact reference to an item that corpses, chests, pick lists and saves carry: a template
// name under "Items/" and a condition. Its text form is "name:condition", entries joined by ";",
// with the condition in invariant shortest round-trip notation so a save reads back bit for bit.
#pragma once

#include "engine/assets/TypeBuilder.h"

#include <string>
#include <string_view>
#include <vector>

namespace dv {
class GameObject;
}

namespace Duskvane {

struct SerializedItem {
    std::string ItemNameInResources; ///< template name under "Items/"
    float State = 1.0f;              ///< condition, 0..1

    /// "name:condition;" - the trailing ";" included, as the collection form is built from it.
    std::string ToString() const;

    /// Every item's ToString() with the very last ";" dropped; empty for no items.
    static std::string ToStringCollection(const std::vector<SerializedItem>& items);
    /// The items of a collection text, in order; none for the empty text. A piece that does not
    /// read (no ":", no name, a condition that is not a number) is reported through the analytics
    /// exception log, and the items read before it are returned.
    static std::vector<SerializedItem> FromStringCollection(std::string_view text);
    /// One item from "name:condition" (a trailing ";" is allowed). Throws std::invalid_argument.
    static SerializedItem FromString(std::string_view piece);

    /// "Items/" + ItemNameInResources.
    std::string TemplatePath() const { return "Items/" + ItemNameInResources; }
    /// The item template's prototype; null (logged with the path) when there is none.
    const dv::GameObject* LoadTemplate() const;

    bool operator==(const SerializedItem&) const = default;

    static void Reflect(dv::TypeBuilder<SerializedItem, SerializedItem>& b) {
        b.Field("ItemNameInResources", &SerializedItem::ItemNameInResources)
            .Field("State", &SerializedItem::State);
    }
};

} // namespace Duskvane
