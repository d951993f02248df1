#include "persistence/SaveSectionReader.h"

#include <cstring>

namespace Duskvane {

// Attributes in the order they are written, which is the order the lookups are cheapest in.
CharacterRecord SaveSectionReader::Character(Node node) const {
    const ElementReader::Element e(node);
    CharacterRecord c = Pose(e);
    // Records of the oldest layout, copied into other locations by a save made after loading one,
    // hold only the pose and health, and come back as the oldest loader brings them.
    const pugi::xml_attribute type = e.Find("type");
    if (!type) return c;
    c.type =
        std::strcmp(type.value(), "p") == 0 ? CharacterRecord::Type::Person : CharacterRecord::Type::Beast;
    if (std::optional<std::vector<SerializedItem>> items = r_.WholeItems(e, "corpseItems")) {
        c.corpseItems = std::move(*items);
        c.agg = r_.Bool(e, "agg");
    } else {
        c.corpseItemsUnread = true;
    }
    // The dead never count toward a spawn zone, whatever the element says.
    if (!c.IsDead()) c.spawnZone = r_.IntIfPresent(e, "spawnZone").value_or(-1);
    if (c.IsPerson()) {
        c.st = r_.Text(e, "st");
        c.gPos = r_.VectorIfPresent(e, "gPos");
        c.gRot = r_.VectorIfPresent(e, "gRot");
        c.money = r_.IntIfPresent(e, "money").value_or(0);
        c.dPh = r_.Int(e, "dPh");
    }
    if (c.IsDead()) c.timeDead = r_.Date(e, "timeDead");
    return c;
}

CharacterRecord SaveSectionReader::LegacyCharacter(Node node) const {
    return Pose(ElementReader::Element(node));
}

CharacterRecord SaveSectionReader::Pose(const ElementReader::Element& e) const {
    CharacterRecord c;
    c.id = r_.Text(e, "id");
    c.pos = r_.Vector(e, "pos");
    c.rot = r_.Vector(e, "rot");
    c.health = r_.Int(e, "health");
    return c;
}

GroundItemRecord SaveSectionReader::GroundItem(Node node) const {
    const ElementReader::Element e(node);
    GroundItemRecord item;
    item.id = r_.Text(e, "id");
    item.pos = r_.Vector(e, "pos");
    item.rot = r_.Vector(e, "rot");
    item.st = r_.Float(e, "st");
    return item;
}

NonCombatantRecord SaveSectionReader::NonCombatant(Node node) const {
    const ElementReader::Element e(node);
    NonCombatantRecord n;
    n.name = r_.Text(e, "name");
    n.pos = r_.Vector(e, "pos");
    n.rot = r_.Vector(e, "rot");
    n.got = r_.Bool(e, "got");
    n.index = r_.Int(e, "index");
    n.date = r_.ExactDate(e, "date");
    return n;
}

PlantRecord SaveSectionReader::Plant(Node node) const {
    const ElementReader::Element e(node);
    PlantRecord plant;
    plant.name = r_.Text(e, "name");
    plant.pos = r_.Vector(e, "pos");
    plant.date = r_.ExactDate(e, "date");
    plant.count = r_.Int(e, "count");
    return plant;
}

InventoryRecord::Slot SaveSectionReader::Slot(Node slots, const char* name) const {
    Node node = r_.Child(slots, name);
    InventoryRecord::Slot slot{r_.Text(node, "id")};
    if (!slot.IsEmpty()) slot.st = r_.Float(node, "st");
    return slot;
}

void SaveSectionReader::RequireLocation(Node section, const std::string& location) const {
    if (!section.child(location.c_str()))
        r_.Fail(SaveError::Failure::MissingElement, section,
                "has no element for the location \"" + location + "\"");
}

} // namespace Duskvane
