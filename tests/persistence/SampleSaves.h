// Save documents for the persistence tests: one with every section and every kind of record filled
// with values that are easy to get wrong (a dead person, a beast, a person without a guard point,
// a never-refilled empty chest, floats that need every digit), and helpers to write and re-read one.
#pragma once

#include "core/ProtectionManager.h"
#include "persistence/SaveDocument.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveWriter.h"

#include <string>
#include <string_view>

namespace DuskvaneTest {

using namespace Duskvane;

inline DateTime Date(int year, int month, int day, int hour, int minute, int second) {
    return *DateTime::FromParts(year, month, day, hour, minute, second);
}

inline CharacterRecord GuardWithPost() {
    CharacterRecord c;
    c.id = "npc_people_comendant";
    c.pos = {12.5f, 0.25f, -3.0f};
    c.rot = {0.0f, 270.0f, 0.0f};
    c.health = 80;
    c.corpseItems = {{"MeleeAxe", 0.5f}, {"bangage", 1.0f}};
    c.type = CharacterRecord::Type::Person;
    c.agg = false;
    c.spawnZone = 4;
    c.st = "GuardingState";
    c.gPos = dv::Vector3{12.0f, 0.0f, -2.5f};
    c.gRot = dv::Vector3{0.0f, 90.0f, 0.0f};
    c.money = 35;
    c.dPh = 12;
    return c;
}

inline CharacterRecord PersonWithoutPost() {
    CharacterRecord c;
    c.id = "npc_people_trader";
    c.pos = {1e-5f, 123456.7f, 0.1f};
    c.rot = {10.5f, 0.0f, 359.5f};
    c.health = 100;
    c.type = CharacterRecord::Type::Person;
    c.agg = true;
    c.st = "PeopleIdleState";
    c.money = 0;
    c.dPh = 3;
    return c;
}

inline CharacterRecord Beast() {
    CharacterRecord c;
    c.id = "WolfInForest";
    c.pos = {-40.0f, 2.0f, 7.75f};
    c.rot = {0.0f, 45.0f, 0.0f};
    c.health = 60;
    c.type = CharacterRecord::Type::Beast;
    c.agg = true;
    c.spawnZone = 2;
    return c;
}

// Dead, but still bound to a spawn zone in the live game: the record must not say so.
inline CharacterRecord DeadPerson() {
    CharacterRecord c = GuardWithPost();
    c.id = "npc_people_enemy_cave_1";
    c.health = 0;
    c.spawnZone = -1;
    c.timeDead = Date(2031, 3, 2, 13, 5, 9);
    c.corpseItems = {{"AmmoPistol", 1.0f}};
    return c;
}

/// Every section filled, every location present as in a real save; the player is in the village.
inline SaveDocument FilledDocument() {
    SaveDocument d;
    d.world.date = Date(2031, 3, 2, 13, 5, 9);
    d.world.loc = "l1_vilage";
    d.world.nonCombatantsDialogs = {{"noncombatants_vilage_regular_1", 2}, {"noncombatants_swamp_1", 1}};

    PlayerParamsRecord& p = d.params;
    p.health = 57;
    p.level = 4;
    p.scoresToLevel = 133;
    p.agility = 42.375f;
    p.lastSleep = Date(2031, 3, 1, 22, 0, 0);
    p.runDurationLeft = 11.25f;
    p.scores = 6;
    p.interval = 12;
    p.luck = 9;
    p.stamina = 0.07f;
    p.accuracy = 31;
    p.money = 1234;
    p.pos = {-42.5f, 1.2f, 118.0f};
    p.pRot = {0.0f, 135.0f, 0.0f};
    p.levelAds = {3, 5};

    InventoryRecord& inv = d.inventory;
    inv.outfit = {"OutfitJacket", 0.75f};
    inv.slot1 = {"weapon_pipe", 0.5f};
    inv.activeSlot = 1;
    inv.bag = {{"bangage", 0.8f, 10}, {"bangage", 0.8f, 3}, {"nouse_case_kit", 1.0f, 1}};
    inv.belt = {"bangage", "AmmoPistol"};

    d.characters = {{"l1_vilage", {GuardWithPost(), PersonWithoutPost(), Beast(), DeadPerson()}},
                    {"l2_forest", {Beast()}},
                    {"l3_swamp"},
                    {"l4_sawmill"},
                    {"l5_cave"}};
    d.nonCombatants = std::vector<LocationSection<NonCombatantRecord>>{{"l1_vilage",
                                                                        {{"noncombatants_vilage_regular_1",
                                                                          {4.0f, 0.05f, 12.5f},
                                                                          {0.0f, 90.0f, 0.0f},
                                                                          true,
                                                                          2,
                                                                          Date(2031, 3, 2, 14, 0, 0)},
                                                                         {"noncombatants_vilage_trader_1",
                                                                          {-2.0f, 0.05f, 31.0f},
                                                                          {0.0f, 45.0f, 0.0f},
                                                                          false,
                                                                          0,
                                                                          Date(2031, 3, 2, 18, 30, 0)}}}};
    d.itemsOnScene = {
        {"l1_vilage", {{"MeleeAxe", {1, 2, 3}, {90, 0, 75}, 0.25f}, {"bangage", {4, 5, 6}, {}, 1}}},
        {"l2_forest"},
        {"l3_swamp"},
        {"l4_sawmill"},
        {"l5_cave", {{"nouse_photo_quest", {-1, 0, -1}, {0, 180, 0}, 1}}}};
    d.story = {17, 16};
    d.planted = {{"l1_vilage", {{"nouse_sprouts_food_start_game", {8, 0, 9}, Date(2031, 2, 28, 6, 0, 0), 3}}},
                 {"l2_forest"},
                 {"l3_swamp"},
                 {"l4_sawmill"},
                 {"l5_cave"}};
    d.chests = {{"VillageTraderQuest1",
                 Date(2031, 3, 1, 8, 0, 0),
                 {{"nouse_music_quest", 1.0f}, {"MeleeKnife", 0.9f}}},
                {"SawmillMechanicQuest", std::nullopt, {}}};
    d.savedCaches = {{"l1_vilage", "VillageTraderQuest1"}, {"l4_sawmill", "SawmillMechanicQuest"}};
    return d;
}

/// The XML text the writer makes, declaring `version` instead of the current one.
inline std::string WriteAsVersion(const SaveDocument& d, std::string_view version) {
    std::string xml = SaveWriter::ToXml(d);
    const std::string current = std::string("<version value=\"") + SaveDocument::currentVersion + "\"";
    const size_t at = xml.find(current);
    if (at != std::string::npos)
        xml.replace(at, current.size(), "<version value=\"" + std::string(version) + "\"");
    return xml;
}

/// Written, encrypted, decrypted and read again, as a save file would be.
inline SaveDocument ThroughFile(const SaveDocument& d,
                                std::string_view version = SaveDocument::currentVersion) {
    const std::string fileText = ProtectionManager::Encrypt(WriteAsVersion(d, version));
    return SaveReader::FromFileText(fileText, "test.xml");
}

} // namespace DuskvaneTest
