/*
 * Turns the text of a save file into a SaveDocument. FromFileText decrypts it and passes the XML
 * to FromXml, which parses it, checks the root and the version, and lets LegacyReader or
 * CurrentReader fill the document section by section. Whichever runs works through an
 * ElementReader tied to the file's name and to the warnings of the document being filled. A
 * problem that stops the load is thrown as SaveError, so the caller gets a finished document or
 * none.
 */
#include "persistence/SaveReader.h"

#include "core/ProtectionManager.h"
#include "persistence/ElementReader.h"
#include "persistence/SaveSectionReader.h"

#include <pugixml.hpp>

#include <cstring>
#include <iterator>
#include <memory>

namespace Duskvane {

namespace {

using Node = pugi::xml_node;
using Failure = SaveError::Failure;
using Policy = SaveSectionReader::InLoadedLocation;

// In bytes. The message in TruncationOf spells out the same 16, so the two change together.
constexpr size_t cipherBlock = 16;

// The parsed document with the text it was parsed in place from.
struct ParsedText {
    // pugixml keeps pointers into this buffer after parsing in place, so the text must not be
    // changed, moved or freed while the document is in use. Declared first, it is destroyed after
    // the document.
    std::string text;
    pugi::xml_document document;
};

// Padding is left out on purpose: TruncationOf strips the trailing '=' first, and one in the
// middle of the text means it is not Base64.
bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Why a text the cipher refused looks cut short, if it does: a file cut off mostly ends inside a
// Base64 group or inside a cipher block, which says more than "not Base64" or "does not decrypt".
// Only runs once the text has failed, so a good save is never scanned twice.
std::optional<std::string> TruncationOf(std::string_view text) {
    if (text.empty()) return "the file is empty";
    size_t body = text.size();
    while (body > 0 && text[body - 1] == '=')
        --body;
    // Base64 ends in at most two '='. More of them, or a foreign character found below, means the
    // text is something else rather than a shortened save, so no reason is given.
    if (text.size() - body > 2) return {};
    for (size_t i = 0; i < body; ++i)
        if (!IsBase64Char(text[i])) return {};
    if (text.size() % 4 != 0)
        return "cut short: " + std::to_string(text.size()) + " Base64 characters do not end a group of 4";
    // Four characters carry three bytes, less one for each '='. 24 characters ending in "==" give
    // 6 * 3 - 2 = 16 bytes, one whole block; 24 without padding give 18, which is 2 bytes into a
    // second block.
    const size_t cipherBytes = text.size() / 4 * 3 - (text.size() - body);
    if (cipherBytes % cipherBlock != 0)
        return "cut short: " + std::to_string(cipherBytes) +
               " bytes of cipher text do not end a 16-byte block";
    // A cut that falls on both boundaries cannot be told from here: 64 characters without padding
    // make 48 bytes, three whole blocks. The caller then reports its own, more general reason.
    return {};
}

// Shared by both layouts. Without the element or its `point` the jump point stays empty, which is
// different from a jump point of 0.
void ReadJumping(const ElementReader& r, Node root, SaveDocument& d) {
    if (Node jumping = ElementReader::FindChild(root, "jumping"); jumping && jumping.attribute("point"))
        d.jumpPoint = r.Int(jumping, "point");
}

// Reads each accepted version except the legacy one. It keeps references to the element reader and
// the document, so both must outlive it.
class CurrentReader {
public:
    CurrentReader(const ElementReader& r, bool everyLocation, Node root, SaveDocument& d)
        : r_(r), s_(r, everyLocation), root_(root), d_(d) {}

    // In the order of the game's load, so that the first problem reported is the one it stops at.
    void Read() {
        ReadJumping(r_, root_, d_);
        // Has to come before the location sections: each of them is read against d_.world.loc,
        // which is set here.
        ReadWorld();
        Node items = r_.Child(root_, "items_on_scene");
        Node characters = r_.Child(root_, "characters");
        Node planted = r_.Child(root_, "planted");
        Node nonCombatants = ElementReader::FindChild(root_, "nonCombatants");
        ReadParams();
        ReadInventory();
        d_.itemsOnScene = s_.Locations<GroundItemRecord>(items, d_.world.loc, Policy::Fail,
                                                         [this](Node e) { return s_.GroundItem(e); });
        s_.RequireLocation(items, d_.world.loc);
        ReadStory();
        // Characters take Policy::Skip, while ground items, non-combatants and plants take
        // Policy::Fail. LegacyReader makes the same choice for the sections it has.
        d_.characters = s_.Locations<CharacterRecord>(characters, d_.world.loc, Policy::Skip,
                                                      [this](Node e) { return s_.Character(e); });
        s_.RequireLocation(characters, d_.world.loc);
        // An optional section: a save without it leaves the list empty, and there is no
        // RequireLocation for it as there is for the items, characters and plants.
        if (nonCombatants)
            d_.nonCombatants = s_.Locations<NonCombatantRecord>(
                nonCombatants, d_.world.loc, Policy::Fail, [this](Node e) { return s_.NonCombatant(e); });
        d_.planted = s_.Locations<PlantRecord>(planted, d_.world.loc, Policy::Fail,
                                               [this](Node e) { return s_.Plant(e); });
        s_.RequireLocation(planted, d_.world.loc);
        ReadChests();
        ReadSavedCaches();
    }

private:
    void ReadWorld() {
        Node world = r_.Child(root_, "world");
        Node main = r_.Child(world, "main");
        d_.world.date = r_.ExactDate(main, "date");
        d_.world.loc = r_.Text(main, "loc");
        Node dialogs = r_.Child(world, "nonCombatantsDialogs");
        // The element's name is itself the key: <abc phase="2"/> is stored as "abc" with 2. Stray
        // text between the elements is also a node, hence the type check.
        for (Node e = dialogs.first_child(); e; e = e.next_sibling())
            if (e.type() == pugi::node_element)
                d_.world.nonCombatantsDialogs.push_back({e.name(), r_.Int(e, "phase")});
    }

    void ReadParams() {
        Node params = r_.Child(root_, "params");
        PlayerParamsRecord& p = d_.params;
        Node main = r_.Child(params, "main");
        Node upgrade = r_.Child(params, "upgrade");
        Node placement = r_.Child(params, "placement");
        p.health = r_.Int(main, "health");
        p.level = r_.Int(main, "level");
        p.scoresToLevel = r_.Int(main, "scoresToLevel");
        p.agility = r_.Float(main, "agility");
        p.lastSleep = r_.ExactDate(main, "lastSleep");
        p.scores = r_.Int(upgrade, "scores");
        p.accuracy = r_.Int(upgrade, "accuracy");
        p.interval = r_.Int(upgrade, "interval");
        // A save without luck or stamina loads with 0 for them. runDurationLeft below stays
        // optional instead, so that a missing value can be told from a stored 0.
        p.luck = r_.OptionalInt(upgrade, "luck").value_or(0);
        p.stamina = r_.OptionalFloat(upgrade, "stamina").value_or(0.0f);
        p.runDurationLeft = r_.OptionalFloat(main, "runDurationLeft");
        p.money = r_.Int(upgrade, "money");
        p.pos = r_.Vector(placement, "pos");
        p.pRot = r_.Vector(placement, "pRot");
        if (Node levelAds = ElementReader::FindChild(params, "levelAds"))
            for (Node e = levelAds.first_child(); e; e = e.next_sibling())
                if (e.type() == pugi::node_element) p.levelAds.push_back(r_.Int(e, "index"));
    }

    void ReadInventory() {
        InventoryRecord& inv = d_.inventory;
        Node slots = r_.Child(root_, "slots");
        inv.outfit = s_.Slot(slots, "outfit");
        inv.slot1 = s_.Slot(slots, "slot1");
        inv.slot2 = s_.Slot(slots, "slot2");
        // Without this element activeSlot keeps the value the record was created with.
        if (Node active = ElementReader::FindChild(slots, "activeSlot"))
            inv.activeSlot = r_.Int(active, "currentSlot");
        for (Node e = r_.Child(root_, "bag").first_child(); e; e = e.next_sibling())
            if (e.type() == pugi::node_element)
                inv.bag.push_back({r_.Text(e, "id"), r_.Float(e, "st"), r_.Int(e, "c")});
        // Only the order of the attributes counts, not their names. An empty value still takes its
        // place, so values "x", "" and "y" give three entries and "y" stays third.
        if (Node belt = ElementReader::FindChild(root_, "belt"))
            for (pugi::xml_attribute a = belt.first_attribute(); a; a = a.next_attribute())
                inv.belt.emplace_back(a.value());
    }

    void ReadStory() {
        Node behaviour = r_.Child(root_, "behaviour");
        d_.story.notepadLastPhase = r_.Int(behaviour, "notepadLastPhase");
        d_.story.currentPhase = r_.Int(behaviour, "currentPhase");
    }

    void ReadChests() {
        // The root's `chests`, where every writer puts it; a document without one may still have
        // it deeper, where the chest registry has always looked as well.
        Node chests = root_.child("chests");
        // The search goes through the whole tree and takes the first match, so it runs only when
        // the root has no such child.
        if (!chests)
            chests = root_.find_node([](Node n) {
                return n.type() == pugi::node_element && std::strcmp(n.name(), "chests") == 0;
            });
        if (!chests) return;
        // Counts child nodes of every kind, so it may reserve more than the elements need; the
        // loop below decides what is stored.
        d_.chests.reserve(size_t(std::distance(chests.begin(), chests.end())));
        for (Node e = chests.first_child(); e; e = e.next_sibling()) {
            if (e.type() != pugi::node_element) continue;
            ChestContent chest;
            chest.UniqueId = e.name();
            const char* date = e.attribute(ChestContent::dateAttributeName).value();
            // pugixml returns an empty string for a missing attribute, so a chest with no date and
            // one with an empty date both stay without a refill date, and neither causes a
            // warning.
            if (*date != '\0') {
                chest.LastRefillDate = DateTime::Parse(date);
                // An unreadable date costs only the refill time: the chest and its content are
                // still kept.
                if (!chest.LastRefillDate)
                    r_.Warn("<" + ElementReader::PathOf(e) + "> \"date\" does not read (\"" + date +
                            "\"); the chest counts as never refilled");
            }
            chest.ChestSavedContent = r_.Items(e, ChestContent::contentAttributeName);
            d_.chests.push_back(std::move(chest));
        }
    }

    void ReadSavedCaches() {
        Node caches = ElementReader::FindChild(root_, "savedCaches");
        // An absent section needs no check of its own, since a null pugixml node has no first
        // child and the loop does not run.
        for (Node e = caches.first_child(); e; e = e.next_sibling())
            if (e.type() == pugi::node_element)
                d_.savedCaches.push_back({r_.Text(e, Level::SavedCacheData::attributeNameLocation),
                                          r_.Text(e, Level::SavedCacheData::attributeNameChestId)});
    }

    const ElementReader& r_;
    SaveSectionReader s_;
    Node root_;
    // Filled in place. If a reader throws half way, the partly filled document is a local of
    // FromXml and is dropped with it.
    SaveDocument& d_;
};

// The oldest layout: a subset of the sections, and of their attributes; the rest is ignored.
class LegacyReader {
public:
    LegacyReader(const ElementReader& r, bool everyLocation, Node root, SaveDocument& d)
        : r_(r), s_(r, everyLocation), root_(root), d_(d) {}

    // What this layout does not read, such as level, luck, chests and crops, keeps the values of a
    // new SaveDocument. The location name is again read before the sections that depend on it.
    void Read() {
        Node world = r_.Child(root_, "world");
        Node main = r_.Child(world, "main");
        d_.world.date = r_.Date(main, "date");
        d_.world.loc = r_.Text(main, "loc");
        Node items = r_.Child(root_, "items_on_scene");
        Node characters = r_.Child(root_, "characters");

        Node params = r_.Child(root_, "params");
        Node pMain = r_.Child(params, "main");
        Node upgrade = r_.Child(params, "upgrade");
        Node placement = r_.Child(params, "placement");
        d_.params.health = r_.Int(pMain, "health");
        d_.params.interval = r_.Int(upgrade, "interval");
        d_.params.money = r_.Int(upgrade, "money");
        d_.params.pos = r_.Vector(placement, "pos");
        d_.params.pRot = r_.Vector(placement, "pRot");

        Node slots = r_.Child(root_, "slots");
        d_.inventory.outfit = s_.Slot(slots, "outfit");
        d_.inventory.slot1 = s_.Slot(slots, "slot1");
        d_.inventory.slot2 = s_.Slot(slots, "slot2");
        for (Node e = r_.Child(root_, "bag").first_child(); e; e = e.next_sibling())
            if (e.type() == pugi::node_element)
                d_.inventory.bag.push_back({r_.Text(e, "id"), r_.Float(e, "st"), r_.Int(e, "c")});

        d_.itemsOnScene = s_.Locations<GroundItemRecord>(items, d_.world.loc, Policy::Fail,
                                                         [this](Node e) { return s_.GroundItem(e); });
        s_.RequireLocation(items, d_.world.loc);
        d_.story.currentPhase = r_.Int(r_.Child(root_, "behaviour"), "currentPhase");
        // Same section name as in the newer layout, but each record goes through LegacyCharacter
        // instead of Character.
        d_.characters = s_.Locations<CharacterRecord>(characters, d_.world.loc, Policy::Skip,
                                                      [this](Node e) { return s_.LegacyCharacter(e); });
        s_.RequireLocation(characters, d_.world.loc);
        ReadJumping(r_, root_, d_);
    }

private:
    const ElementReader& r_;
    SaveSectionReader s_;
    Node root_;
    SaveDocument& d_;
};

} // namespace

// Compares the exact text. A version added here also needs a reader that fits it, since FromXml
// sends everything but the legacy version to CurrentReader, and a place in the message FromXml
// throws.
bool SaveReader::IsReadableVersion(std::string_view version) {
    return version == SaveDocument::legacyVersion || version == SaveDocument::previousVersion ||
           version == SaveDocument::currentVersion;
}

// Takes the XML by value because parsing in place overwrites it. Plain text such as the new-game
// template comes straight here, without Decrypt.
SaveDocument SaveReader::FromXml(std::string xml, const std::string& file, Records records) {
    auto parsed = std::make_shared<ParsedText>();
    // The text must reach its final place before parsing: moving a string afterwards could leave
    // the document pointing at the old characters.
    parsed->text = std::move(xml);
    const pugi::xml_parse_result result = parsed->document.load_buffer_inplace(
        parsed->text.data(), parsed->text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw SaveError(Failure::NotXml, file,
                        std::string("not an XML document: ") + result.description() + " at offset " +
                            std::to_string(result.offset));
    // Points at the document but shares ownership of the whole ParsedText, so whoever keeps this
    // pointer keeps the text alive too.
    std::shared_ptr<const pugi::xml_document> document(parsed, &parsed->document);

    SaveDocument d;
    // Writes its warnings into d, so d is declared first and must stay in place while r is in use.
    const ElementReader r(file, document, parsed->text.size(), d.warnings);
    const Node root = document->document_element();
    if (std::strcmp(root.name(), "section") != 0)
        throw SaveError(Failure::MissingElement, file,
                        "the root element is <" + std::string(root.name()) + ">, not <section>");

    // The game asks for the first `version` anywhere in the document.
    const Node version = document->find_node(
        [](Node n) { return n.type() == pugi::node_element && std::strcmp(n.name(), "version") == 0; });
    if (!version) throw SaveError(Failure::UnknownVersion, file, "has no <version>");
    d.version = r.Text(version, "value");
    // Checked before any section is read, so an unknown version is reported as such and not as
    // some missing element.
    if (!IsReadableVersion(d.version))
        throw SaveError(Failure::UnknownVersion, file,
                        "version \"" + d.version + "\" is not one this game reads (" +
                            SaveDocument::legacyVersion + ", " + SaveDocument::previousVersion + ", " +
                            SaveDocument::currentVersion + ")");

    const bool everyLocation = records == Records::OfEveryLocation;
    if (d.IsLegacy())
        LegacyReader(r, everyLocation, root, d).Read();
    else
        CurrentReader(r, everyLocation, root, d).Read();
    return d;
}

// The cipher can refuse in two ways: DecodeError when the text is not Base64, an empty result when
// it does not decrypt. Both first ask TruncationOf for a closer reason, so a save cut in the
// middle of a block is reported as Truncated rather than NotDecrypted.
std::string SaveReader::Decrypt(std::string_view fileText, const std::string& file) {
    std::optional<std::string> plain;
    try {
        plain = ProtectionManager::Decrypt(fileText);
    } catch (const ProtectionManager::DecodeError& e) {
        if (auto truncation = TruncationOf(fileText)) throw SaveError(Failure::Truncated, file, *truncation);
        throw SaveError(Failure::NotBase64, file, std::string("not an encrypted save (") + e.what() + ")");
    }
    if (!plain) {
        if (auto truncation = TruncationOf(fileText)) throw SaveError(Failure::Truncated, file, *truncation);
        throw SaveError(Failure::NotDecrypted, file,
                        "does not decrypt: another key, or a damaged or cut-short file");
    }
    // Returning *plain without the move would copy the whole text, as it is part of a local and
    // not the local itself.
    return std::move(*plain);
}

// `file` serves only to name the save in errors and warnings here; the content comes entirely from
// fileText.
SaveDocument SaveReader::FromFileText(std::string_view fileText, const std::string& file, Records records) {
    return FromXml(Decrypt(fileText, file), file, records);
}

} // namespace Duskvane
