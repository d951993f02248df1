/*
 * Copies the state of the active scene into a SaveDocument and rebuilds the scene from one, in
 * Capture and Restore pairs. A capture for a location gathers fresh records and combines them with
 * the sections the document already holds, while a location's restore reads the section named by
 * document.world.loc. Missing managers make most steps return quietly, but an unknown item
 * template, crop or character state throws SaveError. RestoreInventory has to run before
 * RestoreGroundItems.
 */
#include "persistence/SceneContent.h"

#include "characters/NPCController.h"
#include "characters/NPCSpawner.h"
#include "characters/NonCombatantController.h"
#include "characters/PeopleController.h"
#include "characters/SpawnZone.h"
#include "characters/ai/State.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Managers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "items/LandedPlant.h"
#include "items/PlantingArea.h"
#include "persistence/SaveDocument.h"
#include "persistence/SaveError.h"
#include "player/WeaponController.h"
#include "story/StoryManager.h"

#include <algorithm>
#include <cmath>

namespace Duskvane::SceneContent {

namespace {

using Item = Behaviour::Inventory::Types::Item;

// Never restored: the food the player carries is not kept across a load.
constexpr std::string_view provisionFoodItemId = "ProvisionFood";

dv::Scene& ActiveScene() {
    return dv::Engine::Current().ActiveScene();
}

// Finds the section of `location` or appends an empty one. The reference points into the vector,
// so it must not be kept across a later append, which can move the sections.
template <class Record>
LocationSection<Record>& SectionOf(std::vector<LocationSection<Record>>& sections,
                                   const std::string& location) {
    if (auto* section = FindLocation(sections, location)) return *section;
    sections.emplace_back(location);
    return sections.back();
}

// Existing sections keep their position and records; new ones are appended in the order of
// `locations`.
template <class Record> void AddLocations(std::vector<LocationSection<Record>>& sections) {
    for (const char* location : locations)
        if (!FindLocation(sections, location)) sections.emplace_back(location);
}

// The section of the loaded location; null when the document has none (the readers require it,
// so only a document built by hand lacks it).
template <class Record>
const LocationSection<Record>* LoadedSection(const std::vector<LocationSection<Record>>& sections,
                                             const SaveDocument& document) {
    return FindLocation(sections, document.world.loc);
}

// Throws BadValue for an unknown id instead of returning null, so callers can use the reference
// without a check.
const Item& TemplateOf(const std::string& id) {
    const Item* found = ItemsManager::FindItemTemplate(id);
    if (!found) throw SaveError(SaveError::Failure::BadValue, "", "no item template \"Items/" + id + "\"");
    return *found;
}

// Puts `count` items of `id` at condition `state` into the bag; how many did not fit.
int MoveIntoBag(ItemsManager& items, const std::string& id, float state, int count) {
    // The template is const and shared, so the condition is set on a temporary copy, and that one
    // copy is offered to the bag again for each item of the stack.
    dv::GameObject* copy =
        dv::GameObject::Instantiate(TemplateOf(id).GetGameObject(), &ItemsManager::ItemsCollection());
    Item* item = copy->GetComponent<Item>();
    item->SetState(state);
    int left = count;
    // Stops at the first refusal. With a count of 5 and room for 3, `left` goes from 5 down to 2,
    // and 2 is returned. A count of zero offers nothing.
    while (left > 0 && items.MoveToBag(*item))
        --left;
    dv::GameObject::DestroyImmediate(copy);
    return left;
}

// Brings an angle into the range from 0 up to 360. fmod keeps the sign of its input, so -450 first
// becomes -90 and then 270, while 725 simply becomes 5.
float Normalized(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

dv::Vector3 EulerOf(const dv::Quaternion& q) {
    const dv::Vector3 e = q.EulerAngles();
    return {Normalized(e.x), Normalized(e.y), Normalized(e.z)};
}

// Builds the record for both kinds of fighting character. The fields special to people are filled
// only when the cast to PeopleController succeeds; otherwise they keep the defaults of
// CharacterRecord.
CharacterRecord RecordOf(const NPCController& npc) {
    CharacterRecord c;
    const dv::Transform& t = npc.GetTransform();
    c.id = npc.Id();
    c.pos = t.Position();
    c.rot = EulerOf(t.Rotation());
    c.health = npc.Health();
    c.corpseItems = npc.CorpseItemsCurrent();
    c.agg = npc.Aggresion;
    c.spawnZone = npc.SpawnZoneIndex();
    if (const auto* person = dynamic_cast<const PeopleController*>(&npc)) {
        c.type = CharacterRecord::Type::Person;
        const AI::State* state = person->CurrentState();
        // A person without a current state is written as idle, so StateOf has a name to work from
        // on load.
        c.st = state ? state->TypeName() : "PeopleIdleState";
        // Guard position and rotation are saved together or not at all, so a person without a
        // guard post leaves both out of the record.
        if (person->PointToGuardPosition()) {
            c.gPos = *person->PointToGuardPosition();
            c.gRot = EulerOf(person->PointToGuardRotation);
        }
        c.money = person->Money();
        c.dPh = person->NowDialogPhase;
    }
    // IsDead is asked of the record, not of the character, so this comes after the record has been
    // filled. A living character gets no time of death.
    if (c.IsDead()) c.timeDead = npc.TimeOfDead();
    return c;
}

// Null for a character that is not a person. For a person the text is tried as an old number and
// then as a state name, and BadValue is thrown when neither fits.
std::shared_ptr<AI::State> StateOf(const CharacterRecord& c) {
    if (!c.IsPerson()) return nullptr;
    // Older saves hold a number: a class never has a number for its name, so it is tried first.
    if (auto legacy = CharacterRecord::LegacyStateName(c.st)) return AI::State::FromString(*legacy);
    if (auto state = AI::State::FromString(c.st)) return state;
    throw SaveError(SaveError::Failure::BadValue, "",
                    "It's impossible to convert legacy state with serialized value " + c.st);
}

// Searches the active scene and returns the first zone with this number, or null, which
// RestoreCharacters answers by skipping the character.
SpawnZone* ZoneOf(int uniqueIndex) {
    for (SpawnZone* zone : ActiveScene().FindObjectsOfType<SpawnZone>())
        if (zone->UniqueAreaIndex == uniqueIndex) return zone;
    return nullptr;
}

} // namespace

// Afterwards all four lists have a section, possibly empty, for each name in `locations`. Calling
// it again adds nothing.
void AddMissingLocations(SaveDocument& document) {
    AddLocations(document.characters);
    AddLocations(document.itemsOnScene);
    AddLocations(document.planted);
    // This list is optional, so it must be created before it is dereferenced on the next line.
    if (!document.nonCombatants) document.nonCombatants.emplace();
    AddLocations(*document.nonCombatants);
}

// --- Dialog variants ---

void CaptureDialogPhases(SaveDocument& document) {
    const StoryManager* story = dv::Managers::Find<StoryManager>();
    // Without a story manager the document keeps the phases it already had, which is why the clear
    // comes after this check.
    if (!story) return;
    document.world.nonCombatantsDialogs.clear();
    for (const auto& [schema, phase] : story->NonCombatantsDialogesPhases)
        document.world.nonCombatantsDialogs.push_back({schema, phase});
}

void RestoreDialogPhases(const SaveDocument& document) {
    StoryManager* story = dv::Managers::Find<StoryManager>();
    if (!story || document.IsLegacy()) return; // the oldest saves leave the table as it is
    // Cleared first, so a schema that the save does not mention keeps no phase from the game that
    // was running. If a schema appears twice in the save, the later entry wins.
    story->NonCombatantsDialogesPhases.clear();
    for (const auto& entry : document.world.nonCombatantsDialogs)
        story->NonCombatantsDialogesPhases[entry.schema] = entry.phase;
}

// --- Inventory ---

void CaptureInventory(SaveDocument& document) {
    const ItemsManager* items = dv::Managers::Find<ItemsManager>();
    if (!items) return;
    const InventoryContent& c = items->ItemsInInventory;
    InventoryRecord& inv = document.inventory;
    // A handle that no longer leads to an item gives a default Slot, the same as a slot with
    // nothing in it.
    const auto slot = [](const dv::Handle<Item>& handle) {
        const Item* item = handle.Get();
        return item ? InventoryRecord::Slot{item->ID, item->State()} : InventoryRecord::Slot{};
    };
    inv.outfit = slot(c.Outfit);
    inv.slot1 = slot(c.ItemInSlot1);
    inv.slot2 = slot(c.ItemInSlot2);
    // Without a weapon controller the document's earlier active slot is left as it was.
    if (const WeaponController* weapons = dv::Managers::Find<WeaponController>())
        inv.activeSlot = weapons->CurrentSlot();
    inv.bag.clear();
    // Items and counts are parallel lists joined by index, and an item beyond the end of the
    // counts is saved as one piece: three items with counts 4 and 2 are written as 4, 2 and 1.
    // Handles without an item are skipped, so the saved bag has no gaps.
    for (size_t i = 0; i < c.ItemsInBag.size(); ++i)
        if (const Item* item = c.ItemsInBag[i].Get())
            inv.bag.push_back(
                {item->ID, item->State(), i < c.CountInBagSlot.size() ? c.CountInBagSlot[i] : 1});
    inv.belt.clear();
    // The belt keeps ids only, without condition; RestoreInventory puts the plain template back on
    // it.
    for (const auto& handle : c.ItemsOnBelt)
        if (const Item* item = handle.Get()) inv.belt.push_back(item->ID);
}

void RestoreInventory(const SaveDocument& document) {
    ItemsManager* items = dv::Managers::Find<ItemsManager>();
    // Destroys every item found in the scene, not just the carried ones, and does so even when
    // there is no ItemsManager. Ground items restored earlier would be lost here.
    for (Item* item : ActiveScene().FindObjectsOfType<Item>(true))
        dv::GameObject::DestroyImmediate(&item->GetGameObject());
    if (!items) return;
    // The old handles refer to items that were just destroyed, so the inventory starts again from
    // an empty one.
    items->ItemsInInventory = InventoryContent{};
    WeaponController* weapons = dv::Managers::Find<WeaponController>();
    if (weapons) weapons->DestroyCurrentWeaponHud();

    const InventoryRecord& inv = document.inventory;
    const struct {
        const InventoryRecord::Slot& slot;
        int number;
    } slots[] = {{inv.outfit, ItemsManager::outfitSlot},
                 {inv.slot1, ItemsManager::weaponSlot1},
                 {inv.slot2, ItemsManager::weaponSlot2}};
    // Equipment is restored while the bag is still empty: each item enters the bag and is then
    // equipped from index 0. If the stacks were loaded first, index 0 would hold one of them
    // instead.
    for (const auto& s : slots) {
        if (s.slot.IsEmpty()) continue;
        MoveIntoBag(*items, s.slot.id, s.slot.st, 1);
        items->EquipItem(0, s.number);
    }
    const bool legacy = document.IsLegacy();
    // Chosen only after the slots are filled, so the weapon belonging to the slot is already in
    // place.
    if (!legacy && inv.activeSlot && weapons) weapons->SetSlot(*inv.activeSlot);

    for (const InventoryRecord::BagStack& stack : inv.bag) {
        // The food is dropped only for newer saves; a legacy save still gets it back.
        if (!legacy && stack.id == provisionFoodItemId) continue;
        // What does not fit is logged and given up, and the load goes on with the next stack.
        if (const int lost = MoveIntoBag(*items, stack.id, stack.st, stack.c); lost > 0)
            dv::Log::Error("[LoadGameManager] the bag has no room for ", lost, " of '", stack.id, "'");
    }
    // A legacy save ends here, so its belt stays empty.
    if (legacy) return;
    for (const std::string& id : inv.belt)
        if (!items->MoveToBelt(TemplateOf(id)))
            dv::Log::Error("[LoadGameManager] the belt has no room for '", id, "'");
}

// --- Items on the ground ---

void CaptureGroundItems(SaveDocument& document, const std::string& location) {
    LocationSection<GroundItemRecord> saved(location);
    for (const Item* item : ActiveScene().FindObjectsOfType<Item>()) {
        const auto colliders = item->GetGameObject().GetComponentsInChildren<dv::Collider>(true);
        // One enabled collider on the item or on a child is enough to count as lying. An item with
        // no collider at all gives false and is not saved.
        const bool lying = std::any_of(colliders.begin(), colliders.end(),
                                       [](const dv::Collider* c) { return c->Enabled(); });
        if (!lying) continue; // carried items have theirs off
        const dv::Transform& t = item->GetTransform();
        saved.records.push_back({item->ID, t.Position(), EulerOf(t.Rotation()), item->State()});
    }
    // The scene knows only its own location, so the sections of the others have to come from the
    // document as it stands.
    document.itemsOnScene =
        ComposeLocations(std::move(saved), document.itemsOnScene, SavedLocationPlace::First);
}

// Clears nothing itself, so a second call would place the same items again. Without a section or
// an ItemsManager it does nothing.
void RestoreGroundItems(const SaveDocument& document) {
    const auto* section = LoadedSection(document.itemsOnScene, document);
    ItemsManager* items = dv::Managers::Find<ItemsManager>();
    if (!section || !items) return;
    const bool legacy = document.IsLegacy();
    for (const GroundItemRecord& record : section->records) {
        if (!legacy && record.id == provisionFoodItemId) continue;
        items->AddToDropedShowOnScene(TemplateOf(record.id), record.st, record.pos, record.rot, false);
    }
}

// --- Fighting characters ---

void CaptureCharacters(SaveDocument& document, const std::string& location) {
    LocationSection<CharacterRecord> saved(location);
    for (const NPCController* npc : ActiveScene().FindObjectsOfType<NPCController>())
        saved.records.push_back(RecordOf(*npc));
    document.characters = ComposeLocations(std::move(saved), document.characters, SavedLocationPlace::First);

    NPCSpawner* spawner = dv::Managers::Find<NPCSpawner>();
    if (!spawner) return;
    // The spawner holds characters that are to continue in other locations. They are added after
    // the sections are composed, so they land in the final list, and the current location is
    // skipped because its section was just built from the scene.
    for (const char* other : locations) {
        if (other == location) continue;
        const auto* list = spawner->ContinuesFor(other);
        if (!list || list->empty()) continue;
        // Looked up anew in each round, since adding a section for one location can move the
        // others. The records are appended to those already there, without comparing them.
        LocationSection<CharacterRecord>& section = SectionOf(document.characters, other);
        for (const auto& handle : *list)
            if (const dv::GameObject* character = handle.Get())
                if (const NPCController* npc = character->GetComponent<NPCController>())
                    section.records.push_back(RecordOf(*npc));
    }
}

// Destroys the characters the spawner holds for each location and empties its lists, so a later
// CaptureCharacters finds none of them to add.
void ForgetContinueCharacters() {
    NPCSpawner* spawner = dv::Managers::Find<NPCSpawner>();
    if (!spawner) return;
    for (const char* location : locations) {
        auto* list = spawner->ContinuesFor(location);
        if (!list) continue;
        for (auto& handle : *list)
            if (dv::GameObject* character = handle.Get()) dv::GameObject::DestroyImmediate(character);
        // Emptied only after the loop, because the handles are what leads to the characters being
        // destroyed.
        list->clear();
    }
}

void RestoreCharacters(const SaveDocument& document) {
    // The characters standing in the scene go first, even if the document turns out to have no
    // section for this location or there is no spawner.
    for (NPCController* npc : ActiveScene().FindObjectsOfType<NPCController>())
        dv::GameObject::DestroyImmediate(&npc->GetGameObject());
    const auto* section = LoadedSection(document.characters, document);
    NPCSpawner* spawner = dv::Managers::Find<NPCSpawner>();
    if (!section || !spawner) return;
    for (const CharacterRecord& c : section->records) {
        NPCController::DeadHandler inZone;
        SpawnZone* zone = nullptr;
        // Only a living character is tied to its zone. A dead one is spawned with zone -1 and no
        // death callback, so it takes up no place there, and a zone that no longer exists does not
        // keep its body from being restored.
        if (!c.IsDead() && c.spawnZone != -1) {
            zone = ZoneOf(c.spawnZone);
            if (!zone) {
                dv::Log::Error("[LoadGameManager] character '", c.id, "' belongs to spawn zone ", c.spawnZone,
                               ", which this location does not have; skipped");
                continue;
            }
            // The callback holds a handle instead of the pointer, because the zone may be gone by
            // the time the character dies; the call is then simply left out.
            dv::Handle<SpawnZone> handle(zone);
            inZone = [handle](NPCController& sender) {
                if (SpawnZone* z = handle.Get()) z->npc_CheckDead(sender);
            };
        }
        // An all-zero quaternion is not a rotation, unlike the identity, so it can stand for a
        // missing guard rotation without being confused with a real one.
        const dv::Quaternion guardRotation =
            c.gRot ? dv::Quaternion::Euler(*c.gRot) : dv::Quaternion(0, 0, 0, 0);
        // Corpse items that were not read are passed as null and not as an empty list, which keeps
        // "unknown" apart from "nothing on the body". The other absent values become a default
        // time and the zero position.
        dv::GameObject* spawned = spawner->SpawnSingleCharacter(
            c.id, c.pos, c.rot, c.corpseItemsUnread ? nullptr : &c.corpseItems,
            c.timeDead.value_or(DateTime()), StateOf(c), c.gPos.value_or(dv::Vector3::zero()), guardRotation,
            c.dPh, std::move(inZone), zone ? c.spawnZone : -1, c.agg, c.money, c.health);
        // Counted only once it stands there, so a failed spawn never holds a place of the zone.
        if (spawned && zone) ++zone->CountAlreadySpawned;
    }
}

// --- Crops ---

void CaptureCrops(SaveDocument& document, const std::string& location) {
    const PlantingArea* area = PlantingArea::Instance();
    if (!area) return; // nothing here can have changed the location's crops
    LocationSection<PlantRecord> saved(location);
    // Handles whose crop is gone are skipped, so only plants still standing in the area are saved.
    for (const auto& handle : area->landedPlants)
        if (const LandedPlant* crop = handle.Get())
            saved.records.push_back({crop->GetGameObject().Name(), crop->GetTransform().Position(),
                                     crop->plantingDate, crop->countDroped});
    document.planted = ComposeLocations(std::move(saved), document.planted, SavedLocationPlace::First);
}

void RestoreCrops(const SaveDocument& document) {
    PlantingArea* area = PlantingArea::Instance();
    const auto* section = LoadedSection(document.planted, document);
    // Without an area or a section the function leaves before the clearing below, so the crops
    // standing there remain.
    if (!area || !section) return;
    for (const auto& handle : area->landedPlants)
        if (LandedPlant* crop = handle.Get()) dv::GameObject::DestroyImmediate(&crop->GetGameObject());
    // The handles refer to destroyed crops by now, and the list must be empty before the loop adds
    // the restored ones, or a capture would go through both.
    area->landedPlants.clear();
    for (const PlantRecord& record : section->records) {
        dv::GameObject* made = dv::Templates::Instantiate("Items/" + record.name, &area->GetTransform());
        LandedPlant* crop = made ? made->GetComponent<LandedPlant>() : nullptr;
        // Covers both a template that gave no object and an object without a LandedPlant. In the
        // second case the object is removed before the throw, so it does not stay in the area.
        if (!crop) {
            if (made) dv::GameObject::DestroyImmediate(made);
            throw SaveError(SaveError::Failure::BadValue, "", "\"Items/" + record.name + "\" is no crop");
        }
        // CaptureCrops saves the object's name and a restore puts "Items/" in front of it, so the
        // object must carry the bare record name for the next save to load.
        made->SetName(record.name);
        made->GetTransform().SetPosition(record.pos);
        crop->plantingDate = record.date;
        crop->countDroped = record.count;
        area->landedPlants.emplace_back(crop);
    }
}

// --- Peaceful characters ---

void CaptureNonCombatants(SaveDocument& document, const std::string& location) {
    LocationSection<NonCombatantRecord> saved(location);
    for (const NonCombatantController* npc : ActiveScene().FindObjectsOfType<NonCombatantController>()) {
        const dv::Transform& t = npc->GetTransform();
        // The template's name is stored because RestoreNonCombatants builds the path
        // "NonCombatants/" plus this name from it.
        saved.records.push_back({npc->TemplateName(), t.Position(), EulerOf(t.Rotation()), npc->gotPoint,
                                 npc->currentPointIndex, npc->endPointDate});
    }
    // The optional list must exist before it is dereferenced below, even when the document came
    // without one.
    if (!document.nonCombatants) document.nonCombatants.emplace();
    document.nonCombatants =
        ComposeLocations(std::move(saved), *document.nonCombatants, SavedLocationPlace::Last);
}

void RestoreNonCombatants(const SaveDocument& document) {
    // A document without this list, or without a section for the loaded location, leaves the
    // peaceful characters of the scene untouched.
    if (!document.nonCombatants) return;
    const auto* section = LoadedSection(*document.nonCombatants, document);
    if (!section) return;
    // They come only from saves: those of an earlier restore into this scene go first.
    for (NonCombatantController* old : ActiveScene().FindObjectsOfType<NonCombatantController>(true)) {
        // The controller can sit on a child of the template, with its routine points beside it.
        // Climbing to the topmost parent removes the whole instance; destroying only the
        // controller's object would leave the rest behind.
        dv::Transform* top = &old->GetTransform();
        while (top->Parent())
            top = top->Parent();
        dv::GameObject::DestroyImmediate(&top->GetGameObject());
    }
    int withoutTemplate = 0;
    for (const NonCombatantRecord& n : section->records) {
        const std::string path = "NonCombatants/" + n.name;
        // Checked before instantiating, so a missing template costs only this one character. The
        // cases are counted and reported in a single warning after the loop.
        if (!dv::Templates::Find(path)) {
            ++withoutTemplate;
            continue;
        }
        dv::GameObject* made = dv::Templates::Instantiate(path);
        made->SetName(n.name);
        // Searched in the children as well, since the controller need not be on the template's top
        // object.
        auto* npc = made->GetComponentInChildren<NonCombatantController>(true);
        if (!npc) {
            dv::Log::Error("[LoadGameManager] template ", path, " has no NonCombatantController");
            continue;
        }
        // Its routine points hang beside it at their world places, so only its own object moves.
        npc->GetTransform().SetPositionAndRotation(n.pos, dv::Quaternion::Euler(n.rot));
        // Overwrites the template's own values, so the character takes up its routine at the saved
        // point and date.
        npc->gotPoint = n.got;
        npc->currentPointIndex = n.index;
        npc->endPointDate = n.date;
    }
    if (withoutTemplate > 0)
        dv::Log::Warning("[LoadGameManager] ", withoutTemplate, " peaceful character(s) of ",
                         document.world.loc, " have no template; their records are kept for the next save");
}

} // namespace Duskvane::SceneContent
