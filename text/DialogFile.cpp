/*
 * Turns a dialog file into phases of phrases and looks phrases up by id. Load finds the text,
 * parses it and hands the document to Read, which walks phases, phrases and answers and reports
 * each fault with its line. A faulty phrase or answer is skipped and reading goes on, so one
 * mistake doesn't cost the rest of the file. The result owns its strings, and lookups return
 * copies.
 */
#include "text/DialogFile.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"

#include <charconv>

namespace Duskvane {

std::string DialogFile::AssetPath(std::string_view languageAlias, std::string_view fileName) {
    return "Dialogs" + std::string(languageAlias) + "/" + std::string(fileName);
}

std::optional<DialogPhases> DialogFile::Load(std::string_view languageAlias, std::string_view fileName,
                                             dv::LoadReport& report) {
    const std::string path = AssetPath(languageAlias, fileName);
    const auto text = dv::AssetDatabase::FindText(path);
    if (!text) return std::nullopt;
    dv::DataDocument doc;
    DialogPhases phases;
    // A file that exists but can't be parsed gives an empty list rather than nullopt, so callers
    // can still tell it from a missing file.
    if (doc.Parse(*text, path + ".xml", report)) Read(doc, phases, report);
    return phases;
}

namespace {

// Accepts only a whole decimal number within the action range and leaves `action` untouched on
// failure.
bool ParseAction(std::string_view text, DialogTypes::PhraseAction& action) {
    int value = -1;
    const char* end = text.data() + text.size();
    // The end check rejects trailing characters: "7x" stops at the "x". A number too big for int
    // is consumed to the end but leaves `value` at -1, which the range check below refuses.
    if (text.empty() || std::from_chars(text.data(), end, value).ptr != end) return false;
    if (value < 0 || value > DialogTypes::lastAction) return false;
    action = DialogTypes::PhraseAction(value);
    return true;
}

} // namespace

// Appends to `phases` without clearing it, so phase indexes match the file only when the caller
// passes an empty list.
bool DialogFile::Read(const dv::DataDocument& doc, DialogPhases& phases, dv::LoadReport& report) {
    const dv::DataNode root = doc.Root();
    // The report may already hold problems from elsewhere; comparing counts makes the result speak
    // for this call alone.
    const size_t problemsBefore = report.Problems().size();
    auto fault = [&](const dv::DataNode& node, std::string message) {
        report.Error(doc.File(), doc.LineOf(node), std::move(message));
    };
    if (!root || root.Name() != "section") {
        fault(root, "the root element must be \"section\"");
        return false;
    }
    for (dv::DataNode phaseNode = root.FirstChild(); phaseNode; phaseNode = phaseNode.NextSibling()) {
        // Added before its phrases are read, so a phase with no usable phrase still keeps its
        // place and later phases keep their indexes.
        DialogTypes::DialogPhase& phase = phases.emplace_back();
        phase.line = doc.LineOf(phaseNode);
        for (dv::DataNode node = phaseNode.FirstChild(); node; node = node.NextSibling()) {
            DialogTypes::DialogPhrase phrase;
            phrase.line = doc.LineOf(node);
            const auto id = node.Attribute("id");
            const auto text = node.Attribute("text");
            if (!id || !text) {
                fault(node, "a phrase needs \"id\" and \"text\"");
                continue;
            }
            phrase.ID = *id;
            phrase.NPCPhrase = *text;
            // Without "act" the phrase keeps its default action, Text.
            if (const auto act = node.Attribute("act"); act && !ParseAction(*act, phrase.Action)) {
                fault(node, "phrase '" + phrase.ID + "': \"act\" must be a number from 0 to 10, not '" +
                                std::string(*act) + "'");
                continue;
            }
            for (dv::DataNode answerNode = node.FirstChild(); answerNode;
                 answerNode = answerNode.NextSibling()) {
                const auto title = answerNode.Attribute("text");
                const auto link = answerNode.Attribute("link");
                if (!title || !link) {
                    fault(answerNode, "an answer of '" + phrase.ID + "' needs \"text\" and \"link\"");
                    // Drops this answer only; the phrase stays with its remaining answers.
                    continue;
                }
                phrase.PlayerAnswers.push_back(
                    {std::string(*title), std::string(*link), doc.LineOf(answerNode)});
            }
            phase.Phrases.push_back(std::move(phrase));
        }
    }
    return report.Problems().size() == problemsBefore;
}

DialogTypes::DialogPhrase DialogFile::FindPhrase(const DialogTypes::DialogPhase& phase, std::string_view id) {
    // File order decides between repeated ids: the first one wins and later ones are never
    // reached.
    for (const auto& phrase : phase.Phrases)
        if (phrase.ID == id) return phrase;
    return {};
}

DialogTypes::DialogPhrase DialogFile::FindPhrase(const DialogPhases& phases, int phaseIndex,
                                                 std::string_view id) {
    if (phaseIndex < 0 || size_t(phaseIndex) >= phases.size()) return {};
    return FindPhrase(phases[size_t(phaseIndex)], id);
}

} // namespace Duskvane
