// Writing and reading a late-game save (about 200 KB of XML: all five locations with 40 characters
// each, 300 items on the ground, 100 chests), each next to its floor on the same bytes in the same
// run: what pugixml and libcrypto alone take for the text the game writes. Goal: within 1.5x.
//   Write: records -> document -> XML text -> AES -> Base64. The floor serialises the same document
//          already built, encrypts and encodes it. "OneLocationBuiltOthersCopied" is what every save
//          does (the current location from its records, the other four copied from the document
//          loaded last); "AllLocationsFromRecords" builds all five, which no save does.
//   Read:  Base64 -> AES -> parse -> records. The floor decodes, decrypts and parses. "AsTheLoadReadsIt"
//          reads the records a load needs (the location it loads, the player, the chests...) and keeps
//          the other locations; "EveryLocationsRecords" reads them all, as the save tool does.
#include "core/ProtectionManager.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveWriter.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <pugixml.hpp>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace Duskvane;

// Both sides use this phrase: Fixture hands it to the game's code and FloorKey hashes it. Their
// bytes can only match while the two agree.
constexpr std::string_view benchPhrase = "BenchPhraseForSaveFile";
constexpr const char* locations[] = {"l1_vilage", "l2_forest", "l3_swamp", "l4_sawmill", "l5_cave"};

// Year and month are fixed, so callers vary only the day, hour and minute. The days they pass stay
// within 1 to 28.
DateTime At(int day, int hour, int minute) {
    return DateTime::FromParts(2031, 3, day, hour, minute, 0).value(); // throws for a date that is none
}

// Spreads consecutive numbers over -100 up to just under 100 in steps of a thousandth, the same in
// every run. Coordinate(1, 1) is 7919 + 104729 = 112648, so 112.648 - 100 = 12.648. The product is
// an int, so i must stay below about 270,000; the largest used here is 20,059.
float Coordinate(int i, int salt) {
    return float((i * 7919 + salt * 104729) % 200000) / 1000.0f - 100.0f;
}

// A different salt per axis keeps x, y and z from being equal. Dividing the height by 50 holds it
// between -2 and 2.
dv::Vector3 Place(int i) {
    return {Coordinate(i, 1), Coordinate(i, 2) / 50.0f, Coordinate(i, 3)};
}

// Each field follows from remainders of i, so the document is the same in every run while its
// records differ. Character 7 is a person with health 27 who guards, has 91 money and takes the
// name ending in 4; character 15 is a beast with health 0.
CharacterRecord Character(int i) {
    CharacterRecord c;
    c.id =
        i % 3 == 0 ? "npc_monster_dog_agro" : "npc_people_swamp_enemy_sawmill_" + std::to_string(i % 4 + 1);
    c.pos = Place(i);
    // The half degree gives each angle a fraction to write and parse: i = 10 gives 370 % 360 + 0.5
    // = 10.5.
    c.rot = {0.0f, float(i * 37 % 360) + 0.5f, 0.0f};
    // Every fifth character has health 0; the others have 20 to 99.
    c.health = i % 5 == 0 ? 0 : 20 + i % 80;
    // The living carry these 18 items as well as the dead, which adds to the size of the text. The
    // second value runs from 0.61 to 0.90.
    for (int k = 0; k < 18; ++k)
        c.corpseItems.push_back(
            {k % 2 ? "AmmoPistol" : "MeleeMachete", 0.61f + float((i + k) % 30) / 100.0f});
    c.agg = i % 2 == 0;
    c.spawnZone = i % 7;
    // Beasts skip this block and keep the record's defaults for these fields, the type included.
    if (i % 3 != 0) {
        c.type = CharacterRecord::Type::Person;
        c.st = i % 2 ? "GuardingState" : "PeopleIdleState";
        if (i % 2) {
            // The offset of 1000 gives the guarding place a different number from the character's
            // own position.
            c.gPos = Place(i + 1000);
            c.gRot = dv::Vector3{0.0f, float(i * 11 % 360), 0.0f};
        }
        c.money = i * 13 % 400;
        c.dPh = i % 4;
    }
    // Has to come after the health is set. The days run from 1 to 27, so each death lies before
    // the save's own date on day 28.
    if (c.IsDead()) c.timeDead = At(1 + i % 27, i % 24, i % 60);
    return c;
}

SaveDocument LateGame() {
    SaveDocument d;
    d.world.date = At(28, 21, 40);
    d.world.loc = "l1_vilage";
    for (const char* schema :
         {"noncombatants_vilage_regular_1", "noncombatants_vilage_regular_2",
          "noncombatants_vilage_regular_3", "noncombatants_vilage_trader_1", "noncombatants_vilage_trader_2",
          "noncombatants_swamp_1", "noncombatants_swamp_2", "noncombatants_swamp_3"})
        d.world.nonCombatantsDialogs.push_back({schema, 3});
    // The values are matched by position, so a field added or moved in the type of params needs
    // the same change here.
    d.params = {80,
                9,
                311,
                64.125f,
                At(28, 6, 0),
                17.5f,
                4,
                55,
                40,
                0.42f,
                61,
                5120,
                {-12.5f, 1.0f, 40.25f},
                {0.0f, 211.0f, 0.0f},
                {2, 4, 6, 8}};
    d.inventory.outfit = {"OutfitMilitary", 0.83f};
    d.inventory.slot1 = {"RangedRifle", 0.91f};
    d.inventory.slot2 = {"MeleeAxe", 0.47f};
    d.inventory.activeSlot = 1;
    for (int i = 0; i < 20; ++i)
        d.inventory.bag.push_back({"ProvisionCannedMeat", 0.5f + float(i) / 50.0f, 1 + i % 10});
    d.inventory.belt = {"bangage", "bangage", "AmmoRifle", "AmmoRifle", "ProvisionMedkit"};
    // The list is optional and starts absent; it must exist before the loop below dereferences it.
    d.nonCombatants.emplace();
    // Runs on across the locations, so the characters take the numbers 0 to 199 without a repeat.
    // After each location's characters it stands at 40, 80 and so on up to 200, and the other
    // records of that location take their places from it.
    int n = 0;
    for (const char* location : locations) {
        // This reference and the three like it below each point into a different list and are
        // finished with before that list grows again in the next round.
        LocationSection<CharacterRecord>& characters = d.characters.emplace_back(location);
        for (int i = 0; i < 40; ++i)
            characters.records.push_back(Character(n++));
        // The multiplier keeps the locations' ranges apart: 4000 to 4059 for the first, 8000 to
        // 8059 for the second.
        LocationSection<GroundItemRecord>& items = d.itemsOnScene.emplace_back(location);
        for (int i = 0; i < 60; ++i)
            items.records.push_back({i % 2 ? "AmmoShells" : "nouse_scrap_metal",
                                     Place(n * 100 + i),
                                     {90.0f, float(i * 23 % 360), 0.0f},
                                     0.25f + float(i % 75) / 100.0f});
        LocationSection<PlantRecord>& plants = d.planted.emplace_back(location);
        for (int i = 0; i < 60; ++i)
            plants.records.push_back(
                {"nouse_sprouts_food_start_game", Place(n * 10 + i), At(1 + i % 28, 6, 30), 3});
        // The hour wraps at midnight while the day stays 28, which keeps each time valid: i = 7
        // gives 23:10 and i = 13 gives 0:10.
        LocationSection<NonCombatantRecord>& peaceful = d.nonCombatants->emplace_back(location);
        for (int i = 0; i < 20; ++i)
            peaceful.records.push_back({"noncombatants_vilage_regular_" + std::to_string(i + 1),
                                        Place(n + i),
                                        {0.0f, 90.0f, 0.0f},
                                        i % 2 == 0,
                                        i,
                                        At(28, (22 + i / 6) % 24, 10 * i % 60)});
    }
    // Covers the uneven cases: every fourth chest has no date, and the contents run from none to
    // nine items, 450 in all.
    for (int i = 0; i < 100; ++i) {
        ChestContent chest("Cache" + std::to_string(i),
                           i % 4 ? std::optional(At(1 + i % 27, 8, 0)) : std::nullopt, {});
        for (int k = 0; k < i % 10; ++k)
            chest.ChestSavedContent.push_back({"ProvisionCannedMeat", 0.5f + float(k) / 20.0f});
        // Reads the chest's id, so it must stay ahead of the move below.
        if (i % 3 == 0) d.savedCaches.push_back({locations[i % 5], chest.UniqueId});
        d.chests.push_back(std::move(chest));
    }
    return d;
}

// The same document as the game would hold it after loading it: every location kept as read, so
// that a save rewrites the current one and copies the other four.
SaveDocument Loaded(const SaveDocument& d) {
    return SaveReader::FromXml(SaveWriter::ToXml(d), "late.xml", SaveReader::Records::OfLoadedLocation);
}

// Takes everything outside the location lists from the built document, then composes each list
// from the village's section and the loaded ones. Index 0 and front() are the village only because
// it comes first in the locations table. Both documents must hold a nonCombatants list, since
// neither is tested for one.
SaveDocument SaveInVillage(const SaveDocument& built, const SaveDocument& loaded) {
    SaveDocument next = built;
    next.characters = ComposeLocations(built.characters[0], loaded.characters, SavedLocationPlace::First);
    next.itemsOnScene =
        ComposeLocations(built.itemsOnScene[0], loaded.itemsOnScene, SavedLocationPlace::First);
    next.planted = ComposeLocations(built.planted[0], loaded.planted, SavedLocationPlace::First);
    next.nonCombatants =
        ComposeLocations(built.nonCombatants->front(), *loaded.nonCombatants, SavedLocationPlace::Last);
    return next;
}

using Key = std::array<unsigned char, 16>;

// The key the save cipher derives from the phrase (SHA-1, 100 rounds), computed once for the floor.
Key FloorKey() {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(benchPhrase.data()), benchPhrase.size(), digest);
    // Starts at 1 because the phrase's own hash above is the first round. Each further round
    // hashes the 20 bytes of the previous digest in place.
    for (int round = 1; round < 100; ++round)
        SHA1(digest, sizeof digest, digest);
    Key key;
    // The digest has 20 bytes and AES-128 takes 16, so the last four are dropped.
    std::copy_n(digest, key.size(), key.begin());
    return key;
}

// The cipher is fetched and the key derived once, when the object is made, so neither cost falls
// into a timed loop. Key and iv stay the same between calls, so equal text gives equal bytes,
// which Fixture::Ready relies on.
struct Floor {
    const EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    Key key = FloorKey();
    unsigned char iv[16] = {};

    std::string EncryptBase64(std::string_view plain) const {
        // CBC padding adds 1 to 16 bytes, a whole block when the text already fills its last one:
        // 32 bytes become 48.
        std::vector<unsigned char> raw(plain.size() + 16);
        int n = 0, tail = 0;
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        EVP_EncryptInit_ex2(ctx, cipher, key.data(), iv, nullptr);
        EVP_EncryptUpdate(ctx, raw.data(), &n, reinterpret_cast<const unsigned char*>(plain.data()),
                          int(plain.size()));
        EVP_EncryptFinal_ex(ctx, raw.data() + n, &tail);
        EVP_CIPHER_CTX_free(ctx);
        // Four characters for every three bytes, rounded up: 16 bytes give 18 / 3 * 4 = 24.
        // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
        std::string text(size_t(n + tail + 2) / 3 * 4, '\0');
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), raw.data(), n + tail);
        return text;
    }

    // Undoes EncryptBase64. The text's length must be a multiple of four, as that method makes it.
    std::string DecodeDecrypt(std::string_view text) const {
        std::vector<unsigned char> raw(text.size() / 4 * 3);
        int size = EVP_DecodeBlock(raw.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                   int(text.size()));
        // EVP_DecodeBlock counts the padding characters as data: 24 characters ending in two of
        // them report 18 bytes, of which 16 are real. With the extra bytes left in, the size would
        // not be whole cipher blocks and the final step of the decryption would fail.
        for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
            --size;
        // The spare block is there because EVP_DecryptUpdate may need room beyond its input size.
        // The resize below cuts the string to the real length, without the cipher's padding.
        std::string plain(size_t(size) + 16, '\0');
        int n = 0, tail = 0;
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        EVP_DecryptInit_ex2(ctx, cipher, key.data(), iv, nullptr);
        EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &n, raw.data(), size);
        EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + n, &tail);
        EVP_CIPHER_CTX_free(ctx);
        plain.resize(size_t(n + tail));
        return plain;
    }
};

// pugixml hands over its output in pieces, so each one is appended. The string is only referred to
// and must outlive the writer.
class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

private:
    std::string& out_;
};

// Everything built once; the text API is pointed at the floor's phrase so both make the same bytes.
struct Fixture {
    Fixture() {
        // Must come before ToFileText below, whose result depends on the phrase.
        ProtectionManager::SetConfiguredPassPhrase(std::string(benchPhrase));
        built = LateGame();
        loaded = Loaded(built);
        travel = SaveInVillage(built, loaded);
        xml = SaveWriter::ToXml(built);
        fileText = SaveWriter::ToFileText(built);
        // load_buffer parses a copy, so xml stays intact for the comparison in Ready and for the
        // byte counts.
        document.load_buffer(xml.data(), xml.size());
    }
    // Runs before the timed loop of each benchmark. The first test catches a phrase other than the
    // configured one being in effect; the second shows that key, cipher, padding and encoding
    // agree with the game's, without which the ratio to the floor would mean nothing.
    bool Ready(benchmark::State& state) const {
        if (ProtectionManager::PassPhrase() != benchPhrase) {
            state.SkipWithError("unset DUSKVANE_SAVE_KEY to run this benchmark");
            return false;
        }
        if (floor.EncryptBase64(xml) != fileText) {
            state.SkipWithError("the floor does not make the game's bytes");
            return false;
        }
        return true;
    }

    SaveDocument built, loaded, travel;
    std::string xml, fileText;
    pugi::xml_document document;
    Floor floor;
};

// Built on the first call and then shared read-only. Each benchmark calls it ahead of its loop, so
// building is not timed.
const Fixture& Data() {
    static const Fixture fixture;
    return fixture;
}

// Reads and writes alike are rated by the plain XML size of the built document, not by the longer
// Base64 text, so their throughputs compare directly.
void Bytes(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Data().xml.size()));
    state.counters["xml_kb"] = double(Data().xml.size()) / 1024.0;
}

void BM_SaveWrite_AllLocationsFromRecords(benchmark::State& state) {
    const Fixture& f = Data();
    if (!f.Ready(state)) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveWriter::ToFileText(f.built));
    Bytes(state);
}

void BM_SaveWrite_OneLocationBuiltOthersCopied(benchmark::State& state) {
    const Fixture& f = Data();
    if (!f.Ready(state)) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveWriter::ToFileText(f.travel));
    Bytes(state);
}

void BM_SaveWrite_Floor(benchmark::State& state) {
    const Fixture& f = Data();
    if (!f.Ready(state)) return;
    for (auto _ : state) {
        // A new string each time, so the floor pays for its allocation in every iteration.
        std::string text;
        text.reserve(64 * 1024);
        StringWriter out(text);
        f.document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        benchmark::DoNotOptimize(f.floor.EncryptBase64(text));
    }
    Bytes(state);
}

void BM_SaveRead_AsTheLoadReadsIt(benchmark::State& state) {
    const Fixture& f = Data();
    if (!f.Ready(state)) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SaveReader::FromFileText(f.fileText, "late.xml", SaveReader::Records::OfLoadedLocation));
    Bytes(state);
}

void BM_SaveRead_EveryLocationsRecords(benchmark::State& state) {
    const Fixture& f = Data();
    if (!f.Ready(state)) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveReader::FromFileText(f.fileText, "late.xml"));
    Bytes(state);
}

void BM_SaveRead_Floor(benchmark::State& state) {
    const Fixture& f = Data();
    if (!f.Ready(state)) return;
    for (auto _ : state) {
        // Decoded afresh each time because load_buffer_inplace alters the buffer it parses. The
        // document keeps pointing into that buffer, so plain is declared first and destroyed last.
        std::string plain = f.floor.DecodeDecrypt(f.fileText);
        pugi::xml_document doc;
        benchmark::DoNotOptimize(
            doc.load_buffer_inplace(plain.data(), plain.size(), pugi::parse_default, pugi::encoding_utf8));
    }
    Bytes(state);
}

// Each floor is registered ahead of the benchmarks it is measured against, so they stand together
// in the results.
BENCHMARK(BM_SaveWrite_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveWrite_AllLocationsFromRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveWrite_OneLocationBuiltOthersCopied)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveRead_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveRead_AsTheLoadReadsIt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveRead_EveryLocationsRecords)->Unit(benchmark::kMicrosecond);

} // namespace
