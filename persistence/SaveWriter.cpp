/*
 * Turns a SaveDocument into the XML text of the current layout and, for a save file, encrypts that
 * text. DocumentWriter checks the names, builds a pugixml tree with the help of Attributes and
 * prints it without whitespace. Location sections that are unchanged since they were read are not
 * put into the tree: Mark leaves a numbered marker, and Splice later prints the kept element in
 * its place, so the markers must appear in the text in the order they were made. The writer only
 * refers to the SaveDocument, which also keeps the loaded elements alive until the text is
 * finished. CompactXml stands apart and reprints existing XML.
 */
#include "persistence/SaveWriter.h"

#include "core/ProtectionManager.h"
#include "core/TypeConverter.h"
#include "persistence/KeptElementData.h"
#include "persistence/SaveError.h"
#include "persistence/XmlNames.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Duskvane {

namespace {

using Node = pugi::xml_node;

// Lets pugixml print into a string owned by the caller. It hands over the output in pieces, so
// write must append and not replace.
class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

private:
    std::string& out_;
};

// An invalid name would give XML that cannot be read back, so it is refused with InvalidName.
// `what` says which kind of name it was; the file is left empty, as none is involved yet.
void CheckName(std::string_view name, const char* what) {
    std::string why;
    if (!XmlNames::IsValidElementName(name, &why))
        throw SaveError(SaveError::Failure::InvalidName, "",
                        std::string(what) + " \"" + std::string(name) +
                            "\" cannot be an element name: " + why);
}

// Writes `value` as TypeConverter::FloatToString does, into `out` (room for 32 characters); returns
// the end. Within [1E-04, 1E+07) that text is the shortest fixed notation, which to_chars makes
// without allocating - and nearly every number in a save lies there; the rest take the long way.
char* FormatFloat(char* out, float value) {
    const float magnitude = std::fabs(value);
    // Zero needs its own test because it lies below 1e-4. NaN fails both comparisons and infinity
    // the upper one, so they take the long way, as does 1e7 itself. The shortest text of a float
    // has at most nine significant digits, so in this range it fits the 32 characters and the
    // error code can be ignored.
    if (value == 0.0f || (magnitude >= 1e-4f && magnitude < 1e7f))
        return std::to_chars(out, out + 32, value, std::chars_format::fixed).ptr;
    const std::string text = TypeConverter::FloatToString(value);
    return std::copy(text.begin(), text.end(), out);
}

// Attribute writers in the document's encodings, through buffers kept from one value to the next.
class Attributes {
public:
    // The length is passed along because the buffers below have no terminating null. pugixml
    // copies the text, so a buffer may be reused at once. Attributes are appended, so the order of
    // the calls is their order in the save.
    void Text(Node node, const char* name, std::string_view value) {
        node.append_attribute(name).set_value(value.data(), value.size());
    }
    void Int(Node node, const char* name, int value) {
        // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion cannot run
        // out of room.
        char buffer[16];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        Text(node, name, std::string_view(buffer, size_t(end - buffer)));
    }
    void Float(Node node, const char* name, float value) {
        char buffer[32];
        Text(node, name, std::string_view(buffer, size_t(FormatFloat(buffer, value) - buffer)));
    }
    void Bool(Node node, const char* name, bool value) { Text(node, name, value ? "True" : "False"); }
    void Date(Node node, const char* name, const DateTime& value) {
        // Format fills the buffer and returns the length of the text, which is not null-terminated
        // here.
        char buffer[DateTime::textLength];
        Text(node, name, std::string_view(buffer, value.Format(buffer)));
    }
    void Vector(Node node, const char* name, const dv::Vector3& value) {
        // Room for three numbers of up to 32 characters and the two separators. The vector (1,
        // 2.5, 0) becomes "1;2.5;0".
        char buffer[3 * 32 + 2];
        // FormatFloat returns the end of what it wrote, and the next separator or number continues
        // from there.
        char* end = FormatFloat(buffer, value.x);
        *end++ = ';';
        end = FormatFloat(end, value.y);
        *end++ = ';';
        end = FormatFloat(end, value.z);
        Text(node, name, std::string_view(buffer, size_t(end - buffer)));
    }
    // Each angle passes through GetBorderAngle first, so the text can differ from the number in
    // the record. Use this for rotations and Vector for positions.
    void Rotation(Node node, const char* name, const dv::Vector3& euler) {
        Vector(node, name,
               {TypeConverter::GetBorderAngle(euler.x), TypeConverter::GetBorderAngle(euler.y),
                TypeConverter::GetBorderAngle(euler.z)});
    }
    /// The item list text of SerializedItem::ToStringCollection, built in one buffer.
    void Items(Node node, const char* name, const std::vector<SerializedItem>& items) {
        // Clearing keeps the capacity for the next list. Items "Rope" at 1 and "Lamp" at 0.5 give
        // "Rope:1;Lamp:0.5".
        scratch_.clear();
        for (const SerializedItem& item : items) {
            char buffer[32];
            scratch_ += item.ItemNameInResources;
            scratch_ += ':';
            scratch_.append(buffer, FormatFloat(buffer, item.State));
            scratch_ += ';';
        }
        // The loop ends each item with a separator and the last one is surplus. The test is needed
        // because pop_back on an empty string is undefined.
        if (!scratch_.empty()) scratch_.pop_back();
        Text(node, name, scratch_);
    }

    /// `prefix` followed by `index`, for the numbered element and attribute names.
    const char* Numbered(const char* prefix, size_t index) {
        numbered_ = prefix;
        // A 64-bit index has at most 20 digits.
        char buffer[24];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, index);
        numbered_.append(buffer, end);
        // The pointer belongs to numbered_ and holds only until the next call, so pass it straight
        // to an append, which copies it. "item" with index 3 gives "item3".
        return numbered_.c_str();
    }

private:
    std::string scratch_;
    std::string numbered_;
};

// Good for one Write only: the marker numbers continue from spliced_, which is never cleared, so
// ToXml makes a new object for each document.
class DocumentWriter {
public:
    explicit DocumentWriter(const SaveDocument& document) : d_(document) {}

    std::string Write() {
        // Comes first so that a bad name throws before any work is done on the tree.
        CheckNames();
        pugi::xml_document xml;
        Node root = xml.append_child("section");
        // The current version is written whatever version the document was read from, so an old
        // save comes out in the current layout.
        a_.Text(root.append_child("version"), "value", SaveDocument::currentVersion);
        // A location save starts with the jump point and has its items and story before the
        // characters. The dereference relies on IsLocationSave() being true only when jumpPoint is
        // set.
        if (d_.IsLocationSave()) {
            a_.Int(root.append_child("jumping"), "point", *d_.jumpPoint);
            WriteWorld(root);
            WriteParams(root);
            WriteInventory(root);
            WriteItemsOnScene(root);
            WriteStory(root);
            WriteCharacters(root);
            WriteNonCombatants(root);
            WritePlanted(root);
        } else {
            // The same sections as above without the jump point, but with the items and the story
            // after the characters and non-combatants.
            WriteWorld(root);
            WriteParams(root);
            WriteInventory(root);
            WriteCharacters(root);
            WriteNonCombatants(root);
            WriteItemsOnScene(root);
            WriteStory(root);
            WritePlanted(root);
        }
        WriteChests(root);
        WriteSavedCaches(root);

        std::string text;
        // Only spares the string from growing in small steps; a longer text still fits.
        text.reserve(64 * 1024);
        StringWriter out(text);
        // Without the second flag pugixml would put an XML declaration in front. The raw format
        // adds no indentation or line breaks.
        xml.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        return Splice(text);
    }

private:
    // Every name that becomes an element, before anything is built.
    void CheckNames() const {
        // Only names taken from data are checked. The fixed and numbered names are valid by
        // construction, and item ids and the like are attribute values, where pugixml escapes what
        // it must.
        for (const auto& entry : d_.world.nonCombatantsDialogs)
            CheckName(entry.schema, "dialog schema");
        auto locations = [](const auto& sections) {
            for (const auto& section : sections)
                CheckName(section.location, "location");
        };
        locations(d_.characters);
        locations(d_.itemsOnScene);
        locations(d_.planted);
        // When the optional is unset there are no location names here to check.
        if (d_.nonCombatants) locations(*d_.nonCombatants);
        for (const ChestContent& chest : d_.chests)
            CheckName(chest.UniqueId, "chest id");
    }

    void WriteWorld(Node root) {
        Node world = root.append_child("world");
        Node main = world.append_child("main");
        a_.Date(main, "date", d_.world.date);
        a_.Text(main, "loc", d_.world.loc);
        Node dialogs = world.append_child("nonCombatantsDialogs");
        // The schema is the element's name, which is why CheckNames has to cover it.
        for (const auto& entry : d_.world.nonCombatantsDialogs)
            a_.Int(dialogs.append_child(entry.schema.c_str()), "phase", entry.phase);
    }

    void WriteParams(Node root) {
        const PlayerParamsRecord& p = d_.params;
        Node params = root.append_child("params");
        Node main = params.append_child("main");
        a_.Int(main, "health", p.health);
        a_.Int(main, "level", p.level);
        a_.Int(main, "scoresToLevel", p.scoresToLevel);
        a_.Float(main, "agility", p.agility);
        a_.Date(main, "lastSleep", p.lastSleep);
        // The attribute is left out when there is no value, which is not the same as writing 0.
        if (p.runDurationLeft) a_.Float(main, "runDurationLeft", *p.runDurationLeft);
        Node upgrade = params.append_child("upgrade");
        a_.Int(upgrade, "scores", p.scores);
        a_.Int(upgrade, "interval", p.interval);
        a_.Int(upgrade, "luck", p.luck);
        a_.Float(upgrade, "stamina", p.stamina);
        a_.Int(upgrade, "accuracy", p.accuracy);
        a_.Int(upgrade, "money", p.money);
        Node placement = params.append_child("placement");
        a_.Vector(placement, "pos", p.pos);
        a_.Rotation(placement, "pRot", p.pRot);
        Node levelAds = params.append_child("levelAds");
        // These elements all share the name "level" and differ only in their index, unlike the
        // numbered stacks of the bag.
        for (int index : p.levelAds)
            a_.Int(levelAds.append_child("level"), "index", index);
    }

    void WriteSlot(Node slots, const char* name, const InventoryRecord::Slot& slot) {
        Node node = slots.append_child(name);
        // An empty slot still gets its element and its id, because SaveSectionReader::Slot asks
        // for both before it can tell that the slot is empty. The condition is then empty text,
        // which the reader does not look at.
        a_.Text(node, "id", slot.id);
        if (slot.IsEmpty())
            a_.Text(node, "st", "");
        else
            a_.Float(node, "st", slot.st);
    }

    void WriteInventory(Node root) {
        const InventoryRecord& inv = d_.inventory;
        Node slots = root.append_child("slots");
        WriteSlot(slots, "outfit", inv.outfit);
        WriteSlot(slots, "slot1", inv.slot1);
        WriteSlot(slots, "slot2", inv.slot2);
        // No element at all stands for an unset active slot.
        if (inv.activeSlot) a_.Int(slots.append_child("activeSlot"), "currentSlot", *inv.activeSlot);
        Node bag = root.append_child("bag");
        for (size_t i = 0; i < inv.bag.size(); ++i) {
            // Numbering starts at 0, so the third stack is "item2".
            Node item = bag.append_child(a_.Numbered("item", i));
            a_.Text(item, "id", inv.bag[i].id);
            a_.Float(item, "st", inv.bag[i].st);
            a_.Int(item, "c", inv.bag[i].c);
        }
        Node belt = root.append_child("belt");
        // The belt differs from the bag: its ids are numbered attributes of the one "belt"
        // element, not child elements.
        for (size_t i = 0; i < inv.belt.size(); ++i)
            a_.Text(belt, a_.Numbered("item", i), inv.belt[i]);
    }

    // A kept element with nothing appended to it is not copied into the new document: a marker
    // stands in its place, and its own document prints it there (the same text, without copying
    // most of the loaded document node by node). Markers are processing instructions, which
    // nothing else in a save is, and '<' inside values is always escaped.
    static constexpr std::string_view markerStart = "<?kept ";

    // Call it in document order, since Splice looks for the markers in one forward pass.
    void Mark(Node parent, const KeptElement::Data* kept) {
        Node marker = parent.append_child(pugi::node_pi);
        marker.set_name("kept"); // printed as markerStart, the number and "?>"
        // The number is the index the pointer is about to get, so it must be taken before
        // push_back.
        marker.set_value(std::to_string(spliced_.size()).c_str());
        spliced_.push_back(kept);
    }

    std::string Splice(const std::string& text) const {
        if (spliced_.empty()) return text;
        // At most the new part and the whole of each loaded document the kept elements come from.
        size_t room = text.size();
        const pugi::xml_document* counted = nullptr;
        // Consecutive elements from one loaded document count its size once: three sections of one
        // document add it a single time. If documents alternate, one is counted again, which only
        // reserves more than needed.
        for (const KeptElement::Data* kept : spliced_)
            if (kept->document.get() != counted) {
                room += kept->documentTextSize;
                counted = kept->document.get();
            }
        std::string out;
        out.reserve(room);
        StringWriter writer(out);
        size_t from = 0;
        for (size_t i = 0; i < spliced_.size(); ++i) {
            const std::string marker = std::string(markerStart) + std::to_string(i) + "?>";
            // The search starts behind the previous marker, so the text is scanned once. For A,
            // marker 0, B the output is A, the kept element, B.
            const size_t at = text.find(marker, from);
            // Every number was put into the text by Mark, so a missing one is an error in the
            // program and not in the save; hence logic_error and not SaveError.
            if (at == std::string::npos)
                throw std::logic_error("save writer: the marker of kept element " + std::to_string(i) +
                                       " is lost");
            out.append(text, from, at - from);
            // Prints straight from the loaded document, in the same raw format as the text around
            // it.
            spliced_[i]->element.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
            from = at + marker.size();
        }
        // The rest after the last marker, including the closing tags of the enclosing elements.
        out.append(text, from, std::string::npos);
        return out;
    }

    // One element per location: a kept one as it was read, then the appended records.
    template <class Record, class WriteRecord>
    void WriteSections(Node parent, const std::vector<LocationSection<Record>>& sections, const char* prefix,
                       bool numbered, WriteRecord writeRecord) {
        for (const auto& section : sections) {
            const KeptElement::Data* kept = section.kept.Get();
            // The element can stay where it is only if nothing was appended and it still has the
            // section's name. Anything else means changing it, which needs a copy.
            if (kept && section.FirstAppended() == section.records.size() &&
                section.location == kept->element.name()) {
                Mark(parent, kept);
                continue;
            }
            Node element;
            if (kept) {
                // A deep copy, so the loaded document stays as it was and can serve a later save.
                // It also carries along elements that the reader skipped with a warning.
                element = parent.append_copy(kept->element);
                element.set_name(section.location.c_str());
            } else {
                element = parent.append_child(section.location.c_str());
            }
            // Records before this index are already in the copied element; writing them again
            // would double them.
            const size_t first = section.FirstAppended();
            // Numbering starts at 0 for the appended records: five kept and two new characters add
            // "npc0" and "npc1". A name may therefore occur twice in a location, which
            // SaveSectionReader::Locations accepts because it goes through the child elements
            // without looking at their names.
            for (size_t i = first; i < section.records.size(); ++i)
                writeRecord(element.append_child(numbered ? a_.Numbered(prefix, i - first) : prefix),
                            section.records[i]);
        }
    }

    void WriteCharacters(Node root) {
        WriteSections(root.append_child("characters"), d_.characters, "npc", true,
                      [this](Node node, const CharacterRecord& c) {
                          a_.Text(node, "id", c.id);
                          a_.Vector(node, "pos", c.pos);
                          a_.Rotation(node, "rot", c.rot);
                          a_.Int(node, "health", c.health);
                          a_.Items(node, "corpseItems", c.corpseItems);
                          a_.Text(node, "type", c.IsPerson() ? "p" : "m");
                          // An unset agg is written as false, so the attribute is present for the
                          // reader.
                          a_.Bool(node, "agg", c.agg.value_or(false));
                          // Leaving the attribute out is how "no zone" is saved: the reader turns
                          // its absence back into -1. The dead get none either, matching the
                          // reader.
                          if (c.spawnZone != -1 && !c.IsDead()) a_.Int(node, "spawnZone", c.spawnZone);
                          if (c.IsPerson()) {
                              a_.Text(node, "st", c.st);
                              // Position and rotation go together: a position without a rotation
                              // gets a zero one, and a rotation without a position is not written.
                              if (c.gPos) {
                                  a_.Vector(node, "gPos", *c.gPos);
                                  a_.Rotation(node, "gRot", c.gRot.value_or(dv::Vector3::zero()));
                              }
                              a_.Int(node, "money", c.money);
                              a_.Int(node, "dPh", c.dPh);
                          }
                          // The reader asks for this date whenever a character is dead, so it is
                          // written even when unset, then as a default DateTime.
                          if (c.IsDead()) a_.Date(node, "timeDead", c.timeDead.value_or(DateTime()));
                      });
    }

    void WriteNonCombatants(Node root) {
        Node parent = root.append_child("nonCombatants");
        // The parent element is written in any case; only its content depends on the optional.
        if (!d_.nonCombatants) return;
        // These elements are all called plain "npc", without a number, so `numbered` is false.
        WriteSections(parent, *d_.nonCombatants, "npc", false,
                      [this](Node node, const NonCombatantRecord& n) {
                          a_.Text(node, "name", n.name);
                          a_.Vector(node, "pos", n.pos);
                          a_.Rotation(node, "rot", n.rot);
                          a_.Bool(node, "got", n.got);
                          a_.Int(node, "index", n.index);
                          a_.Date(node, "date", n.date);
                      });
    }

    void WriteItemsOnScene(Node root) {
        WriteSections(root.append_child("items_on_scene"), d_.itemsOnScene, "item", true,
                      [this](Node node, const GroundItemRecord& item) {
                          a_.Text(node, "id", item.id);
                          a_.Vector(node, "pos", item.pos);
                          a_.Rotation(node, "rot", item.rot);
                          // The condition, which an item on the ground always has, unlike an empty
                          // slot.
                          a_.Float(node, "st", item.st);
                      });
    }

    void WriteStory(Node root) {
        Node behaviour = root.append_child("behaviour");
        a_.Int(behaviour, "currentPhase", d_.story.currentPhase);
        a_.Int(behaviour, "notepadLastPhase", d_.story.notepadLastPhase);
    }

    void WritePlanted(Node root) {
        WriteSections(root.append_child("planted"), d_.planted, "plant", true,
                      [this](Node node, const PlantRecord& plant) {
                          // A plant is identified by its name, not an id, and has no rotation to
                          // write.
                          a_.Text(node, "name", plant.name);
                          a_.Vector(node, "pos", plant.pos);
                          a_.Date(node, "date", plant.date);
                          a_.Int(node, "count", plant.count);
                      });
    }

    void WriteChests(Node root) {
        Node chests = root.append_child("chests");
        for (const ChestContent& chest : d_.chests) {
            // The chest's id is the element name itself, so CheckNames must have accepted it.
            Node node = chests.append_child(chest.UniqueId.c_str());
            // A chest without a refill date still gets the attribute, with empty text.
            if (chest.LastRefillDate)
                a_.Date(node, ChestContent::dateAttributeName, *chest.LastRefillDate);
            else
                a_.Text(node, ChestContent::dateAttributeName, "");
            a_.Items(node, ChestContent::contentAttributeName, chest.ChestSavedContent);
        }
    }

    void WriteSavedCaches(Node root) {
        Node caches = root.append_child("savedCaches");
        for (const Level::SavedCacheData& cache : d_.savedCaches) {
            // Caches share one element name. Location and chest id are attribute values here, so
            // they need no name check.
            Node node = caches.append_child(Level::SavedCacheData::nodeName);
            a_.Text(node, Level::SavedCacheData::attributeNameLocation, cache.Location);
            a_.Text(node, Level::SavedCacheData::attributeNameChestId, cache.ChestId);
        }
    }

    const SaveDocument& d_;
    Attributes a_;
    // Entry i belongs to marker i. The pointers do not own anything; they are valid as long as the
    // document behind d_ is.
    std::vector<const KeptElement::Data*> spliced_;
};

} // namespace

std::string SaveWriter::ToXml(const SaveDocument& document) {
    return DocumentWriter(document).Write();
}

// `source` only names the text in the error. Besides whitespace between elements, the default
// parsing also drops comments, processing instructions and the declaration, so these are missing
// from the result.
std::string SaveWriter::CompactXml(std::string_view xml, const std::string& source) {
    pugi::xml_document document;
    // load_buffer works on its own copy, so the caller's text is left unchanged.
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        throw SaveError(SaveError::Failure::NotXml, source,
                        std::string("not an XML document: ") + parsed.description() + " at offset " +
                            std::to_string(parsed.offset));
    std::string text;
    // A starting size only; escaping could make the result longer than the input.
    text.reserve(xml.size());
    StringWriter out(text);
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return text;
}

// The reverse of SaveReader::FromFileText. A SaveError for a bad name passes through from ToXml
// before anything is encrypted.
std::string SaveWriter::ToFileText(const SaveDocument& document) {
    return ProtectionManager::Encrypt(ToXml(document));
}

} // namespace Duskvane
