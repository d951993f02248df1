#include "persistence/SaveSectionReader.h"

#include <cstring>

namespace Duskvane {

CharacterRecord SaveSectionReader::Character(Node e) const {
    CharacterRecord c = LegacyCharacter(e);
    if (c.IsDead())
        c.timeDead = r_.Date(e, "timeDead");
    else if (e.attribute("spawnZone"))
        c.spawnZone = r_.Int(e, "spawnZone");
    c.corpseItems = r_.Items(e, "corpseItems");
    c.type = std::strcmp(r_.Text(e, "type"), "p") == 0 ? CharacterRecord::Type::Person : CharacterRecord::Type::Beast;
    if (c.IsPerson()) {
        c.st = r_.Text(e, "st");
        if (e.attribute("gPos")) c.gPos = r_.Vector(e, "gPos");
        if (e.attribute("gRot")) c.gRot = r_.Vector(e, "gRot");
        c.dPh = r_.Int(e, "dPh");
        if (e.attribute("money")) c.money = r_.Int(e, "money");
    }
    c.agg = r_.Bool(e, "agg");
    return c;
}

CharacterRecord SaveSectionReader::LegacyCharacter(Node e) const {
    CharacterRecord c;
    c.id = r_.Text(e, "id");
    c.pos = r_.Vector(e, "pos");
    c.rot = r_.Vector(e, "rot");
    c.health = r_.Int(e, "health");
    return c;
}

GroundItemRecord SaveSectionReader::GroundItem(Node e) const {
    GroundItemRecord item;
    item.id = r_.Text(e, "id");
    item.pos = r_.Vector(e, "pos");
    item.rot = r_.Vector(e, "rot");
    item.st = r_.Float(e, "st");
    return item;
}

NonCombatantRecord SaveSectionReader::NonCombatant(Node e) const {
    NonCombatantRecord n;
    n.name = r_.Text(e, "name");
    n.pos = r_.Vector(e, "pos");
    n.rot = r_.Vector(e, "rot");
    n.got = r_.Bool(e, "got");
    n.index = r_.Int(e, "index");
    n.date = r_.ExactDate(e, "date");
    return n;
}

PlantRecord SaveSectionReader::Plant(Node e) const {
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
        r_.Fail(SaveError::Failure::MissingElement, section, "has no element for the location \"" + location + "\"");
}

} // namespace Duskvane
