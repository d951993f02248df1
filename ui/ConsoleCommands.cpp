/*
 * Turns a line of text into a call on the game's managers and answers with a reply that says
 * whether it worked. Run splits the line, takes the first word as the name, finds its row in Table
 * and calls that handler with the words that are left. Handlers that act on the game first look up
 * what they need and refuse without it, then check their words, and only then make the change.
 * PlainSaveName decides whether a typed word is a save's name or something else.
 */
#include "ui/ConsoleCommands.h"

#include "characters/NPCController.h"
#include "characters/NPCSpawner.h"
#include "core/DateTime.h"
#include "core/GameManager.h"
#include "engine/automation/AutomationScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Managers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "persistence/JsonWriter.h"
#include "persistence/LoadGameManager.h"
#include "persistence/SaveError.h"
#include "persistence/SaveFiles.h"
#include "persistence/SaveGameManager.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveSummary.h"
#include "persistence/SaveVerifier.h"
#include "persistence/SaveWriter.h"
#include "player/PlayerStats.h"
#include "story/StoryManager.h"
#include "ui/EnemyAutoFinder.h"
#include "world/GameTimeManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace Duskvane {

namespace {

using Words = ConsoleCommands::Words;

ConsoleReply Ok(std::string text) {
    return {true, std::move(text)};
}
ConsoleReply Refused(std::string text) {
    return {false, std::move(text)};
}

// The whole text has to be one decimal number from lo to hi. "12x" stops short of the end, "" and
// "+5" are errors, and 99999999999 does not fit an int. A refused number may still have been
// written to out ("250" with hi 200 leaves 250 there), so out counts only when the result is true.
bool WholeNumber(const std::string& text, int lo, int hi, int& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && out >= lo && out <= hi;
}

bool Coordinate(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // strtof reads as far as it can, so end must reach the end of the text: "3.5m" is refused. It
    // also accepts "nan" and "inf", which isfinite turns away, and the last test refuses finite
    // values of 100000 and more on either side of zero.
    return end == text.c_str() + text.size() && std::isfinite(out) && std::fabs(out) < 100000;
}

/// An id of a template under a folder ("Pipe", "WolfInForest"): never a path out of it.
bool PlainId(const std::string& id) {
    // The cast to unsigned char is needed because isalnum is undefined for negative values, which
    // the bytes of a UTF-8 letter can be where char is signed.
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum((unsigned char)c) || c == '_';
    });
}

// Gives two decimals whatever the value, so 3 becomes "3.00".
std::string Format(float v) {
    std::ostringstream out;
    out.precision(2);
    out << std::fixed << v;
    return out.str();
}

// The player is found as the parent of the GameManager's object. The result is null when there is
// no manager and also when its object has no parent, so callers must test it.
dv::GameObject* Player() {
    GameManager* manager = dv::Managers::Find<GameManager>();
    dv::Transform* root = manager ? manager->GetGameObject().GetTransform().Parent() : nullptr;
    return root ? &root->GetGameObject() : nullptr;
}

ConsoleReply NoGame() {
    return Refused("there is no game running here (the menu?)");
}

ConsoleReply Help(const Words& w) {
    const auto& table = ConsoleCommands::Table();
    // A command with an empty usage gets no extra space, so its line starts "kill:" and not "kill
    // :".
    auto line = [](const ConsoleCommands::Command& c) {
        return std::string(c.name) + (*c.usage ? " " : "") + c.usage + ": " + c.help;
    };
    if (!w.empty()) {
        for (const auto& c : table)
            if (w[0] == c.name) return Ok(line(c));
        return Refused("no command '" + w[0] + "'; help lists them");
    }
    std::string text;
    for (const auto& c : table)
        text += (text.empty() ? "" : "\n") + line(c);
    return Ok(text);
}

ConsoleReply Phase(const Words& w) {
    StoryManager* story = dv::Managers::Find<StoryManager>();
    if (!story) return NoGame();
    if (w.empty())
        return Ok("phase " + std::to_string(int(story->CurrentPhase())) + " " +
                  StoryManager::PhaseName(story->CurrentPhase()));
    int phase = 0;
    // The range is checked before the number is cast to StoryPhase, since the cast itself would
    // take an int that stands for no phase.
    if (w.size() != 1 || !WholeNumber(w[0], 0, StoryManager::PhaseCount - 1, phase))
        return Refused("phase takes a number from 0 to " + std::to_string(StoryManager::PhaseCount - 1));
    story->SetCurrentPhase(StoryManager::StoryPhase(phase));
    return Ok("phase " + std::to_string(phase) + " " +
              StoryManager::PhaseName(StoryManager::StoryPhase(phase)));
}

ConsoleReply Give(const Words& w) {
    ItemsManager* items = dv::Managers::Find<ItemsManager>();
    if (!items) return NoGame();
    // Stays 1 when no count is typed, because WholeNumber is then not called.
    int count = 1;
    if (w.empty() || w.size() > 2 || (w.size() == 2 && !WholeNumber(w[1], 1, 200, count)))
        return Refused("give takes an item id and a count from 1 to 200");
    if (!PlainId(w[0])) return Refused("'" + w[0] + "' is not an item id");
    const Behaviour::Inventory::Types::Item* item = ItemsManager::FindItemTemplate(w[0]);
    if (!item) return Refused("there is no item '" + w[0] + "'");
    int given = 0;
    // Items go in one at a time until the count is reached or the bag refuses one. Asked for 5
    // with room for 3, the reply is still ok and says that 3 were given; only 0 given is a
    // refusal.
    while (given < count && items->MoveToBag(*item))
        ++given;
    if (given == 0) return Refused("the bag has no room for " + w[0]);
    return Ok("gave " + std::to_string(given) + " " + w[0] + (given < count ? " (the bag is full)" : ""));
}

ConsoleReply Spawn(const Words& w) {
    NPCSpawner* spawner = dv::Managers::Find<NPCSpawner>();
    dv::GameObject* player = Player();
    if (!spawner || !player) return NoGame();
    if (w.size() != 1 && w.size() != 4)
        return Refused("spawn takes a character id, and a place X Y Z if not in front");
    // The id becomes part of a template path, so PlainId has to come first; the || then keeps a
    // refused id from reaching Get.
    if (!PlainId(w[0]) || !dv::Templates::Get("NPC/" + w[0]))
        return Refused("there is no character '" + w[0] + "'");
    const dv::Transform& me = player->GetTransform();
    // The default place is 4 units ahead of the player; with four words the coordinates below
    // overwrite all of it.
    dv::Vector3 at = me.Position() + me.Forward() * 4;
    if (w.size() == 4) {
        if (!Coordinate(w[1], at.x) || !Coordinate(w[2], at.y) || !Coordinate(w[3], at.z))
            return Refused("spawn: X Y Z must be numbers");
    } else if (dv::NavMeshHit hit; dv::NavMesh::SamplePosition(at, hit, 5)) {
        // Only the default place is moved onto the navigation mesh, while typed coordinates are
        // used as they stand. When the sampling finds nothing, the place ahead is kept.
        at = hit.position;
    }
    // The player's yaw plus half a turn, so that a character made straight ahead looks back at the
    // player: a yaw of 90 gives 270.
    const dv::Vector3 facing{0, me.EulerAngles().y + 180, 0};
    dv::GameObject* made =
        spawner->SpawnSingleCharacter(w[0], at, facing, nullptr, DateTime{}, nullptr, at,
                                      dv::Quaternion::Euler(facing), 0, nullptr, -1, std::nullopt, 0, -1);
    if (!made) return Refused("could not spawn '" + w[0] + "' (see the log)");
    return Ok("spawned " + w[0] + " at " + Format(at.x) + " " + Format(at.y) + " " + Format(at.z));
}

ConsoleReply Teleport(const Words& w) {
    dv::GameObject* player = Player();
    if (!player) return NoGame();
    dv::Vector3 to;
    if (w.size() == 3) {
        if (!Coordinate(w[0], to.x) || !Coordinate(w[1], to.y) || !Coordinate(w[2], to.z))
            return Refused("teleport: X Y Z must be numbers");
    } else if (w.size() == 1) {
        dv::GameObject* target = dv::GameObject::Find(w[0]);
        if (!target) return Refused("there is no active object '" + w[0] + "'");
        // Beside it rather than inside it, on the side the player comes from.
        const dv::Vector3 there = target->GetTransform().Position();
        dv::Vector3 away = player->GetTransform().Position() - there;
        away.y = 0;
        // With the height dropped, a player right above or below the target has almost no
        // direction left, and a vector of length zero cannot be normalized, so a fixed direction
        // is used instead.
        away = away.Magnitude() > 0.01f ? away.Normalized() : dv::Vector3{0, 0, -1};
        // One and a half units aside and one up: with the object at (10, 0, 0) and the player at
        // the origin, away is (-1, 0, 0) and the player lands at (8.5, 1, 0).
        to = there + away * 1.5f + dv::Vector3{0, 1, 0};
    } else {
        return Refused("teleport takes X Y Z or the name of an object");
    }
    player->GetTransform().SetPosition(to);
    return Ok("teleported to " + Format(to.x) + " " + Format(to.y) + " " + Format(to.z));
}

ConsoleReply Time(const Words& w) {
    GameTimeManager* clock = dv::Managers::Find<GameTimeManager>();
    if (!clock) return NoGame();
    if (w.empty()) return Ok(clock->GameTime().ToString());
    if (w.size() != 1) return Refused("time takes HH:MM or \"MM/dd/yyyy HH:mm:ss\"");
    std::optional<DateTime> when = DateTime::ParseExact(w[0]);
    int hour = 0, minute = 0;
    const size_t colon = w[0].find(':');
    // The short form is tried only when the full date did not parse. "07:30" has five characters
    // with the colon at index 2 and gives 7 and 30, while "7:30" is refused for its length. The
    // size test comes before the substr calls, so they stay within the text.
    if (!when && w[0].size() == 5 && colon == 2 && WholeNumber(w[0].substr(0, 2), 0, 23, hour) &&
        WholeNumber(w[0].substr(3), 0, 59, minute)) {
        const DateTime now = clock->GameTime();
        // The short form changes the time of day only; year, month and day are those the game's
        // clock shows now.
        when = DateTime::FromParts(now.Year(), now.Month(), now.Day(), hour, minute);
    }
    if (!when) return Refused("time takes HH:MM or \"MM/dd/yyyy HH:mm:ss\", not '" + w[0] + "'");
    clock->SetGameTime(*when);
    return Ok("the time is " + when->ToString());
}

ConsoleReply Save(const Words& w) {
    SaveGameManager* saver = dv::Managers::Find<SaveGameManager>();
    if (!saver) return NoGame();
    if (w.size() != 1) return Refused("save takes a name");
    const std::string name = ConsoleCommands::PlainSaveName(w[0]);
    if (name.empty()) return Refused("a save's name is letters, digits, '_' and '-', not '" + w[0] + "'");
    // Compared after PlainSaveName has dropped a typed extension, so the start file is refused
    // with or without it.
    if (name == SaveFiles::StartFileName) return Refused("'start' is the new game's file");
    if (!saver->SaveGame(name)) return Refused("the save " + name + " failed (see the log)");
    return Ok("saved " + SaveFiles::PathFor(name).string());
}

ConsoleReply Load(const Words& w) {
    LoadGameManager* loader = dv::Managers::Find<LoadGameManager>();
    if (!loader) return NoGame();
    if (w.size() != 1 || w[0].empty()) return Refused("load takes a save's name or a file");
    // A plain name is a save in the saves folder; anything else is a file, as --load-savegame takes.
    const std::string name = ConsoleCommands::PlainSaveName(w[0]);
    const std::filesystem::path file = name.empty() ? std::filesystem::path(w[0]) : SaveFiles::PathFor(name);
    std::error_code ec;
    // The overload with an error_code does not throw on a path that cannot be examined; such a
    // path simply counts as no file.
    if (!std::filesystem::is_regular_file(file, ec)) return Refused("there is no save file " + file.string());
    if (!loader->LoadGame(file.string())) return Refused("cannot load " + file.string() + " (see the log)");
    return Ok("loading " + file.string());
}

ConsoleReply Kill(const Words& w) {
    EnemyAutoFinder* finder = dv::Managers::Find<EnemyAutoFinder>();
    dv::GameObject* player = Player();
    if (!finder || !player) return NoGame();
    if (!w.empty()) return Refused("kill takes no words: it kills the character the player aims at");
    NPCController* target = finder->TargetEnemy();
    // The finder's own target comes first, and the raycast is asked only when there is none.
    // Either may give null or a dead character, which the next test refuses.
    if (!target) target = finder->TargetEnemyFromRaycast();
    if (!target || target->Health() <= 0) return Refused("no target: aim at a living character first");
    if (!target->canDead) return Refused(target->GetGameObject().Name() + " cannot be killed");
    // The name is copied before the hit, so the reply does not depend on the character still being
    // there afterwards.
    const std::string name = target->GetGameObject().Name();
    target->HitDamage(&player->GetTransform(), target->Health());
    return Ok("killed " + name);
}

ConsoleReply God(const Words& w) {
    PlayerStats* stats = dv::Managers::Find<PlayerStats>();
    if (!stats) return NoGame();
    if (w.size() > 1 || (w.size() == 1 && w[0] != "on" && w[0] != "off"))
        return Refused("god takes on or off");
    // Without a word the mode flips; with one it is set, so "on" twice leaves it on. The test
    // above lets only "on" and "off" through, so anything but "on" here is "off".
    stats->godMode = w.empty() ? !stats->godMode : w[0] == "on";
    return Ok(std::string("god mode ") + (stats->godMode ? "on" : "off"));
}

ConsoleReply Travel(const Words& w) {
    if (!dv::Managers::Find<SaveGameManager>()) return NoGame();
    int point = 0;
    if (w.empty() || w.size() > 2 || (w.size() == 2 && !WholeNumber(w[1], 0, 99, point)))
        return Refused("travel takes a location and an arrival point from 0 to 99 (0 unless given)");
    // Checked before TravelTo, so that a mistyped location does not start the trip with its save.
    if (!SaveVerifier::IsLocation(w[0]))
        return Refused("'" + w[0] +
                       "' is no location: l1_vilage, l2_forest, l3_swamp, l4_sawmill or l5_cave");
    // As an exit does: the travel save, then its load in the new location.
    if (!TravelTo(w[0], point)) return Refused("the travel to " + w[0] + " was refused; the log says why");
    return Ok("travelling to " + w[0] + ", arrival point " + std::to_string(point));
}

ConsoleReply DumpState(const Words& w) {
    if (w.size() != 1 || w[0].empty()) return Refused("dump-state takes a file");
    std::string error;
    if (!DumpGameState(w[0], error)) return Refused(error);
    return Ok("wrote " + w[0]);
}

} // namespace

// The table is built on the first call and then shared: Run dispatches on the same rows that Help
// prints. A new command needs a handler above and a row here, and its name must be unique, because
// both searches stop at the first match.
const std::vector<ConsoleCommands::Command>& ConsoleCommands::Table() {
    static const std::vector<Command> table = {
        {"help", "[COMMAND]", "lists the commands, or tells what one does", &Help},
        {"phase", "[N]", "tells the story phase, or sets it to N", &Phase},
        {"give", "ID [COUNT]", "puts COUNT (1) items of ID into the bag", &Give},
        {"spawn", "ID [X Y Z]", "makes the character ID in front of the player, or at X Y Z", &Spawn},
        {"teleport", "X Y Z | OBJECT", "moves the player to the point, or beside the object", &Teleport},
        {"time", "[HH:MM | \"MM/dd/yyyy HH:mm:ss\"]", "tells the game's time, or sets it", &Time},
        {"save", "NAME", "saves the game as NAME in the saves folder", &Save},
        {"load", "NAME | FILE", "loads the save NAME, or the save file FILE", &Load},
        {"travel", "LOCATION [POINT]", "saves for the trip and goes to LOCATION's arrival point POINT (0)",
         &Travel},
        {"kill", "", "kills the character the player aims at", &Kill},
        {"god", "[on | off]", "the player takes no damage (switches it without a word)", &God},
        {"dump-state", "FILE", "writes what a save would hold now, as JSON, to FILE", &DumpState},
    };
    return table;
}

bool ConsoleCommands::Split(std::string_view line, Words& words, std::string& why) {
    // The caller may pass a vector that still holds an earlier line's words.
    words.clear();
    return dv::SplitWords(line, words, why, false);
}

ConsoleReply ConsoleCommands::Run(std::string_view line) {
    Words words;
    std::string why;
    if (!Split(line, words, why)) return Refused(why);
    if (words.empty()) return Ok("");
    // The name is copied and then removed from the words, so a handler's w[0] is its first
    // argument: "give Pipe 3" calls Give with "Pipe" and "3". A reference would not do, since
    // after the erase it would refer to the next word.
    const std::string name = words.front();
    words.erase(words.begin());
    for (const Command& c : Table())
        if (name == c.name) {
            try {
                return c.run(words);
            } catch (const std::exception& e) {
                // A command that throws changes nothing more; the console stays usable.
                return Refused(name + " failed: " + e.what());
            }
        }
    return Refused("unknown command '" + name + "'; help lists them");
}

std::string ConsoleCommands::PlainSaveName(std::string_view typed) {
    std::string name(typed);
    const std::string extension = SaveFiles::extension;
    // At most one extension is dropped: "camp.xml" becomes "camp". The size must be strictly
    // larger, so a bare extension is not cut down to nothing.
    if (name.size() > extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        name.resize(name.size() - extension.size());
    // The length limit counts the name without its extension. Dots and slashes fail the test, so
    // "../camp" gives an empty string, which Save refuses and Load takes as a file path.
    const bool plain =
        !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum((unsigned char)c) || c == '_' || c == '-';
        });
    return plain ? name : std::string();
}

bool DumpGameState(const std::string& file, std::string& error) {
    const std::string scene = dv::SceneManager::ActiveSceneName();
    const SaveGameManager* saver = dv::Managers::Find<SaveGameManager>();
    if (!saver) {
        error = "the scene '" + scene + "' holds no game to dump";
        return false;
    }
    // The JSON is gathered in memory first, so that a failure while the document is built or read
    // back leaves the target file untouched.
    std::ostringstream text;
    // Only a SaveError becomes a reason in error. Other exceptions pass to the caller; for
    // dump-state that is Run, which turns those derived from std::exception into a refusal.
    try {
        // Read back as the save tool reads a file: the other locations' records were carried over
        // unread, and the summary shows what the save holds for each of them too.
        const SaveDocument document =
            SaveReader::FromXml(SaveWriter::ToXml(saver->BuildDocument(scene)), "(running game)",
                                SaveReader::Records::OfEveryLocation);
        SaveTool::JsonWriter json(text);
        // Problems found in the document are written into the summary and do not make the dump
        // fail.
        SaveTool::SaveSummary::Write(json, "(running game)", document, SaveVerifier::Problems(document));
    } catch (const SaveError& e) {
        error = e.what();
        return false;
    }
    std::string why;
    if (!dv::Paths::WriteFileAtomic(file, text.str(), &why)) {
        error = file + ": " + why;
        return false;
    }
    return true;
}

} // namespace Duskvane
