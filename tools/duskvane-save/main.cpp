// duskvane-save: encrypts and decrypts save files with the game's own cipher, and inspects and
// verifies them with the game's own readers, for support and debugging. Uses the same pass phrase
// the game does ($DUSKVANE_SAVE_KEY overrides it).
// Exit codes: 0 done, 1 the operation failed (or the save would not load), 2 bad command line.
#include "app/GameComponents.h"
#include "core/ProtectionManager.h"
#include "engine/platform/Paths.h"
#include "persistence/JsonWriter.h"
#include "persistence/SaveError.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveSummary.h"
#include "persistence/SaveVerifier.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Duskvane::ProtectionManager;
using Args = std::span<const std::string_view>;

constexpr int exitOk = 0;
constexpr int exitFailed = 1;
constexpr int exitUsage = 2;
constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";

// Hands back exitFailed so that a command can report and leave in one statement; the readers that
// return an optional drop the value.
int Fail(const std::string& message) {
    std::cerr << "duskvane-save: " << message << '\n';
    return exitFailed;
}

// Reports a failed read itself, so callers just return exitFailed and the user sees a single
// message.
std::optional<std::string> ReadInput(std::string_view path) {
    std::string error;
    std::optional<std::string> bytes = dv::Paths::ReadFile(std::filesystem::path(path), &error);
    if (!bytes) Fail("cannot read input: " + error);
    return bytes;
}

int WriteOutput(std::string_view path, std::string_view bytes) {
    std::string error;
    if (!dv::Paths::WriteFileAtomic(std::filesystem::path(path), bytes, &error))
        return Fail("cannot write output: " + error);
    return exitOk;
}

int EncryptCommand(Args args) {
    std::optional<std::string> text = ReadInput(args[0]);
    if (!text) return exitFailed;
    // The game encrypts texts, not files: a byte-order mark an editor put in front is not part of it.
    std::string_view plain = *text;
    // The view points into `text`, which must live until the encryption is done. One mark is
    // dropped at most: a 10-byte file that starts with it is encrypted as 7 bytes.
    if (plain.starts_with(utf8Bom)) plain.remove_prefix(utf8Bom.size());
    return WriteOutput(args[1], ProtectionManager::Encrypt(plain));
}

// Tells two failures apart: a DecodeError means the input does not have the form of an encrypted
// save, while an empty result means the form was right but the pass phrase or the data was not.
// Both return before WriteOutput, so a failed run leaves OUT as it was.
int DecryptCommand(Args args) {
    std::optional<std::string> base64 = ReadInput(args[0]);
    if (!base64) return exitFailed;
    std::optional<std::string> plain;
    try {
        plain = ProtectionManager::Decrypt(*base64);
    } catch (const ProtectionManager::DecodeError& e) {
        return Fail("'" + std::string(args[0]) + "' is not an encrypted save (" + e.what() + ")");
    }
    if (!plain) return Fail("cannot decrypt '" + std::string(args[0]) + "': wrong key or damaged file");
    return WriteOutput(args[1], *plain);
}

// The save as the game would read it; a message on stderr and empty when it does not read.
std::optional<Duskvane::SaveDocument> ReadSave(std::string_view path) {
    std::optional<std::string> bytes = ReadInput(path);
    if (!bytes) return std::nullopt;
    try {
        return Duskvane::SaveReader::FromFileText(*bytes, std::string(path));
    } catch (const Duskvane::SaveError& e) {
        // The bracketed failure name follows the readable message. Exceptions of other types pass
        // through to the handler in main.
        Fail(std::string(e.what()) + " [" + Duskvane::SaveError::FailureName(e.Why()) + "]");
    }
    return std::nullopt;
}

// Problems go into the JSON and do not change the exit code: a save that reads but has problems
// still gives 0 here and 1 from verify.
int InspectCommand(Args args) {
    std::optional<Duskvane::SaveDocument> document = ReadSave(args[0]);
    if (!document) return exitFailed;
    // Standard output carries the JSON, while Fail writes to stderr, so the output can be piped
    // into another program.
    Duskvane::SaveTool::JsonWriter json(std::cout);
    Duskvane::SaveTool::SaveSummary::Write(json, std::string(args[0]), *document,
                                           Duskvane::SaveVerifier::Problems(*document));
    return exitOk;
}

int VerifyCommand(Args args) {
    std::optional<Duskvane::SaveDocument> document = ReadSave(args[0]);
    if (!document) return exitFailed;
    // Warnings are printed but do not count: a save with two warnings and no problems still exits
    // 0, and one problem makes it 1.
    for (const std::string& warning : document->warnings)
        std::cerr << "duskvane-save: " << args[0] << ": warning: " << warning << '\n';
    const std::vector<std::string> problems = Duskvane::SaveVerifier::Problems(*document);
    for (const std::string& problem : problems)
        std::cerr << "duskvane-save: " << args[0] << ": " << problem << '\n';
    if (!problems.empty()) return exitFailed;
    std::cout << args[0] << ": loads (version " << document->version << ", " << document->world.loc << ")\n";
    return exitOk;
}

// One row of the command table, which drives both the dispatch in main and the usage text.
struct Command {
    std::string_view name;
    std::string_view arguments;
    std::string_view summary;
    // Checked by main before `run` is called. The commands index their arguments without a check
    // of their own, so this must cover the highest index they read: 2 for a command that uses
    // args[1].
    size_t argumentCount;
    int (*run)(Args);
};

const Command commands[] = {
    {"encrypt", "IN OUT", "encrypt the text file IN into the save file OUT", 2, EncryptCommand},
    {"decrypt", "IN OUT", "decrypt the save file IN into the text file OUT", 2, DecryptCommand},
    {"inspect", "FILE", "print what the save FILE holds as JSON, as the game reads it", 1, InspectCommand},
    {"verify", "FILE", "exit 0 exactly when the game would load the save FILE", 1, VerifyCommand},
};

void PrintUsage(std::ostream& out) {
    out << "usage: duskvane-save COMMAND ARGS...\n\ncommands:\n";
    for (const Command& c : commands) {
        // Pads the head to 20 characters so that the summaries line up: "encrypt IN OUT" has 14
        // and gets 6 spaces. The size test comes first because the subtraction is unsigned and
        // would wrap for a longer head, which gets a single space instead.
        std::string head = std::string(c.name) + " " + std::string(c.arguments);
        out << "  " << head << std::string(head.size() < 20 ? 20 - head.size() : 1, ' ') << c.summary << '\n';
    }
    out << "\nThe pass phrase is the game's own; DUSKVANE_SAVE_KEY overrides it.\n";
}

} // namespace

int main(int argc, char** argv) {
    Duskvane::RegisterGameComponents();
    // The same pass phrase as the game's; the game is the one to say that it is replaced.
    ProtectionManager::LoadConfiguredPassPhrase(false);
    // The views point into argv, which lasts as long as the program, so nothing is copied.
    const std::vector<std::string_view> all(argv + 1, argv + argc);
    if (all.empty()) {
        PrintUsage(std::cerr);
        return exitUsage;
    }
    // Usage that was asked for goes to stdout with exit code 0; after a bad command line it goes
    // to stderr with 2.
    if (all[0] == "help" || all[0] == "--help" || all[0] == "-h") {
        PrintUsage(std::cout);
        return exitOk;
    }
    for (const Command& c : commands) {
        if (c.name != all[0]) continue;
        // Drops the command name: "decrypt a b" leaves two arguments. `all` is known not to be
        // empty here, so the offset is valid.
        Args args = Args(all).subspan(1);
        if (args.size() != c.argumentCount) {
            std::cerr << "duskvane-save: " << c.name << " takes " << c.arguments << "\n\n";
            PrintUsage(std::cerr);
            return exitUsage;
        }
        // Catches what a command does not handle itself, so that it ends in a message and exit
        // code 1 instead of terminating the program.
        try {
            return c.run(args);
        } catch (const std::exception& e) {
            return Fail(e.what());
        }
    }
    // Reached when no row matched, since a match returns from inside the loop.
    std::cerr << "duskvane-save: unknown command '" << all[0] << "'\n\n";
    PrintUsage(std::cerr);
    return exitUsage;
}
