/*
 * Prints one save as a single JSON object by walking a SaveDocument and calling a JsonWriter as it
 * goes, so the order of the calls is the order of the keys. SaveSummary::Write drives it: it
 * writes the heading keys itself and leaves the player, the inventory and the locations to the
 * Write helpers, which build on the small value writers at the top. The JsonWriter is the only
 * shared state and carries the position in the output, so a helper called after Key must write
 * exactly one value, and a Begin needs its End on whichever path is taken. IsLegacy() decides
 * which keys are left out.
 */
#include "persistence/SaveSummary.h"

#include "story/StoryManager.h"

#include <algorithm>

namespace Duskvane::SaveTool {

namespace {

// Writes one value, the numbers in x, y, z order, so it can follow a Key directly.
void Vector(JsonWriter& json, const dv::Vector3& v) {
    json.BeginInlineArray().Float(v.x).Float(v.y).Float(v.z).EndArray();
}

// Null keeps the key in the report, so a guard position that was not saved can be told from one at
// the origin.
void OptionalVector(JsonWriter& json, const std::optional<dv::Vector3>& v) {
    if (v)
        Vector(json, *v);
    else
        json.Null();
}

// An empty list is written as an empty array, not as null.
void Items(JsonWriter& json, const std::vector<SerializedItem>& items) {
    json.BeginArray();
    for (const SerializedItem& item : items)
        json.BeginObject().Key("id").String(item.ItemNameInResources).Key("st").Float(item.State).EndObject();
    json.EndArray();
}

// An empty slot has no condition to show (the reader does not even ask for one), so the whole slot
// becomes null instead of an object with an empty id.
void Slot(JsonWriter& json, const InventoryRecord::Slot& slot) {
    if (slot.IsEmpty()) {
        json.Null();
        return;
    }
    json.BeginObject().Key("id").String(slot.id).Key("st").Float(slot.st).EndObject();
}

// The id, pose and health are what LegacyCharacter reads. For a legacy save the other fields were
// never filled in, and `legacy` keeps their defaults out of the report.
void Character(JsonWriter& json, const CharacterRecord& c, bool legacy) {
    json.BeginObject().Key("id").String(c.id).Key("pos");
    Vector(json, c.pos);
    json.Key("rot");
    Vector(json, c.rot);
    json.Key("health").Int(c.health);
    if (!legacy) {
        // These are the save's own type codes. The reader takes "p" as a person and any other text
        // as a beast.
        json.Key("type").String(c.IsPerson() ? "p" : "m");
        json.Key("agg");
        // The reader takes agg only after the corpse items were read whole. When they were not,
        // agg stays unset and shows as null here, beside an empty corpseItems array.
        if (c.agg)
            json.Bool(*c.agg);
        else
            json.Null();
        json.Key("corpseItems");
        Items(json, c.corpseItems);
        // -1 means no spawn zone: it is what the reader stores for a living character without the
        // attribute.
        json.Key("spawnZone").Int(c.spawnZone);
        // For a beast these keys are left out, not set to null. The names differ from the save's
        // attributes: state is st, guardPos gPos, guardRot gRot and dialogPhase dPh.
        if (c.IsPerson()) {
            json.Key("state").String(c.st);
            json.Key("guardPos");
            OptionalVector(json, c.gPos);
            json.Key("guardRot");
            OptionalVector(json, c.gRot);
            json.Key("money").Int(c.money);
            json.Key("dialogPhase").Int(c.dPh);
        }
        json.Key("timeDead");
        if (c.timeDead)
            json.String(c.timeDead->ToString());
        else
            json.Null();
    }
    json.EndObject();
}

// `section` may be null, when this part of the save has nothing for the location; the result is
// then an empty array, so callers can pass what FindLocation returned. `write` must write one
// complete value per record.
template <class Record, class WriteRecord>
void Section(JsonWriter& json, const LocationSection<Record>* section, WriteRecord write) {
    json.BeginArray();
    if (section)
        for (const Record& r : section->records)
            write(r);
    json.EndArray();
}

// Every location that any per-location section names, in first-seen order.
std::vector<std::string> Locations(const SaveDocument& d) {
    // The union of the names without repeats: if the characters name A and B and the plants B and
    // C, the result is A, B, C.
    std::vector<std::string> names;
    auto add = [&](const auto& sections) {
        for (const auto& s : sections)
            if (std::find(names.begin(), names.end(), s.location) == names.end()) names.push_back(s.location);
    };
    add(d.characters);
    add(d.itemsOnScene);
    add(d.planted);
    // nonCombatants is itself optional and must be tested before it is dereferenced.
    if (d.nonCombatants) add(*d.nonCombatants);
    return names;
}

// Writes the one key "player" into the object the caller has open. The legacy checks are split
// around interval, money and the pose so that the keys keep the same relative order in either kind
// of report.
void WritePlayer(JsonWriter& json, const SaveDocument& d) {
    const PlayerParamsRecord& p = d.params;
    json.Key("player").BeginObject();
    json.Key("health").Int(p.health);
    if (!d.IsLegacy()) {
        json.Key("level").Int(p.level);
        json.Key("scoresToLevel").Int(p.scoresToLevel);
        json.Key("agility").Float(p.agility);
        json.Key("lastSleep").String(p.lastSleep.ToString());
        json.Key("runDurationLeft");
        if (p.runDurationLeft)
            json.Float(*p.runDurationLeft);
        else
            json.Null();
        json.Key("scores").Int(p.scores);
    }
    json.Key("interval").Int(p.interval);
    if (!d.IsLegacy()) {
        json.Key("luck").Int(p.luck);
        json.Key("stamina").Float(p.stamina);
        json.Key("accuracy").Int(p.accuracy);
    }
    json.Key("money").Int(p.money);
    json.Key("pos");
    Vector(json, p.pos);
    json.Key("rot");
    Vector(json, p.pRot);
    if (!d.IsLegacy()) {
        json.Key("levelAds").BeginInlineArray();
        for (int level : p.levelAds)
            json.Int(level);
        json.EndArray();
    }
    json.EndObject();
}

// Unlike WritePlayer, this adds several keys straight to the caller's object: "slots" and "bag",
// and "belt" when the save is not legacy.
void WriteInventory(JsonWriter& json, const SaveDocument& d) {
    const InventoryRecord& inv = d.inventory;
    json.Key("slots").BeginObject();
    json.Key("outfit");
    Slot(json, inv.outfit);
    json.Key("slot1");
    Slot(json, inv.slot1);
    json.Key("slot2");
    Slot(json, inv.slot2);
    if (!d.IsLegacy()) {
        json.Key("activeSlot");
        if (inv.activeSlot)
            json.Int(*inv.activeSlot);
        else
            json.Null();
    }
    json.EndObject();
    // The stacks keep their order, so a position in this array, counted from 0, is the number in
    // SaveVerifier's "bag stack" messages. The belt below matches its "belt item" messages the
    // same way.
    json.Key("bag").BeginArray();
    for (const InventoryRecord::BagStack& stack : inv.bag)
        json.BeginObject()
            .Key("id")
            .String(stack.id)
            .Key("st")
            .Float(stack.st)
            .Key("c")
            .Int(stack.c)
            .EndObject();
    json.EndArray();
    if (!d.IsLegacy()) {
        json.Key("belt").BeginArray();
        for (const std::string& id : inv.belt)
            json.String(id);
        json.EndArray();
    }
}

void WriteLocations(JsonWriter& json, const SaveDocument& d) {
    const bool legacy = d.IsLegacy();
    json.Key("locations").BeginObject();
    for (const std::string& loc : Locations(d)) {
        // The four lookups are independent: a location may have characters but no plants, and its
        // missing sections are null pointers from here on.
        const auto* characters = FindLocation(d.characters, loc);
        const auto* items = FindLocation(d.itemsOnScene, loc);
        const auto* plants = FindLocation(d.planted, loc);
        const auto* peaceful = d.nonCombatants ? FindLocation(*d.nonCombatants, loc) : nullptr;
        // The name serves as the key. Locations() returns it once, so no key is repeated in this
        // object.
        json.Key(loc).BeginObject();
        // Counts the records that were read, not the elements in the save. With ten characters of
        // which one was skipped with a warning this is 9, and a location whose records were only
        // kept shows 0.
        json.Key("characterCount").Int(characters ? int(characters->records.size()) : 0);
        json.Key("itemCount").Int(items ? int(items->records.size()) : 0);
        if (!legacy) {
            json.Key("plantCount").Int(plants ? int(plants->records.size()) : 0);
            json.Key("nonCombatantCount").Int(peaceful ? int(peaceful->records.size()) : 0);
        }
        json.Key("characters");
        Section(json, characters, [&](const CharacterRecord& c) { Character(json, c, legacy); });
        json.Key("items");
        Section(json, items, [&](const GroundItemRecord& item) {
            json.BeginObject().Key("id").String(item.id).Key("pos");
            Vector(json, item.pos);
            json.Key("rot");
            Vector(json, item.rot);
            json.Key("st").Float(item.st).EndObject();
        });
        if (!legacy) {
            json.Key("plants");
            Section(json, plants, [&](const PlantRecord& plant) {
                json.BeginObject().Key("name").String(plant.name).Key("pos");
                Vector(json, plant.pos);
                json.Key("date").String(plant.date.ToString()).Key("count").Int(plant.count).EndObject();
            });
            json.Key("nonCombatants");
            Section(json, peaceful, [&](const NonCombatantRecord& n) {
                json.BeginObject().Key("name").String(n.name).Key("pos");
                Vector(json, n.pos);
                json.Key("rot");
                Vector(json, n.rot);
                json.Key("got").Bool(n.got).Key("index").Int(n.index).Key("date").String(n.date.ToString());
                json.EndObject();
            });
        }
        json.EndObject();
    }
    json.EndObject();
}

} // namespace

// Expects a writer that is ready for a top-level value, and uses it up. `file` is only printed,
// not opened.
void SaveSummary::Write(JsonWriter& json, const std::string& file, const SaveDocument& d,
                        const std::vector<std::string>& problems) {
    json.BeginObject();
    json.Key("file").String(file);
    json.Key("version").String(d.version);
    json.Key("kind").String(d.IsLocationSave() ? "location save" : "save by name");
    json.Key("location").String(d.world.loc);
    json.Key("jumpPoint");
    if (d.jumpPoint)
        json.Int(*d.jumpPoint);
    else
        json.Null();
    json.Key("clock").String(d.world.date.ToString());
    json.Key("phase").Int(d.story.currentPhase);
    json.Key("phaseName").String(StoryManager::PhaseName(StoryManager::StoryPhase(d.story.currentPhase)));
    if (!d.IsLegacy()) json.Key("notepadPhase").Int(d.story.notepadLastPhase);
    WritePlayer(json, d);
    WriteInventory(json, d);
    if (!d.IsLegacy()) {
        json.Key("nonCombatantDialogs").BeginObject();
        // The schema names become the keys and the phases their values, in the document's order.
        for (const WorldRecord::DialogPhase& entry : d.world.nonCombatantsDialogs)
            json.Key(entry.schema).Int(entry.phase);
        json.EndObject();
    }
    WriteLocations(json, d);
    if (!d.IsLegacy()) {
        json.Key("chests").BeginArray();
        for (const ChestContent& chest : d.chests) {
            json.BeginObject().Key("id").String(chest.UniqueId).Key("lastRefill");
            // A chest without a refill date shows null; SaveWriter stores the same state as an
            // empty attribute.
            if (chest.LastRefillDate)
                json.String(chest.LastRefillDate->ToString());
            else
                json.Null();
            json.Key("content");
            Items(json, chest.ChestSavedContent);
            json.EndObject();
        }
        json.EndArray();
        json.Key("caches").BeginArray();
        for (const Level::SavedCacheData& cache : d.savedCaches)
            json.BeginObject().Key("loc").String(cache.Location).Key("id").String(cache.ChestId).EndObject();
        json.EndArray();
    }
    // Written for legacy saves too. Warnings have no influence on "loads" below.
    json.Key("warnings").BeginArray();
    for (const std::string& warning : d.warnings)
        json.String(warning);
    json.EndArray();
    // Follows from `problems` alone: one problem makes it false, while a save with five warnings
    // and no problems still gives true.
    json.Key("loads").Bool(problems.empty());
    json.Key("problems").BeginArray();
    for (const std::string& problem : problems)
        json.String(problem);
    json.EndArray();
    json.EndObject();
    // Must come last, after the outermost object is closed.
    json.Finish();
}

} // namespace Duskvane::SaveTool
