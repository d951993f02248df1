/*
 * Flattens a dialog document into plain lines and puts them on the clipboard. OnEnable and
 * GetOtherFiles both get their node from Section and pass it to a static text builder; when the
 * load fails or the root has another name, the node is empty and the clipboard is left alone.
 */
#include "text/OnlyTextFromLocalization.h"

#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/platform/Device.h"

namespace Duskvane {

std::string OnlyTextFromLocalization::DialogText(const dv::DataNode& section) {
    std::string out;
    int number = 0;
    for (dv::DataNode phase = section.FirstChild(); phase; phase = phase.NextSibling(), ++number) {
        // Phases are numbered by position from 0, so the first heading reads "PHASE 0".
        out += "PHASE " + std::to_string(number) + "\n";
        for (dv::DataNode phrase = phase.FirstChild(); phrase; phrase = phrase.NextSibling()) {
            // A node without the attribute still gives an empty line, so the gap shows in the
            // output.
            out += std::string(phrase.Attribute("text").value_or("")) + "\n";
            for (dv::DataNode answer = phrase.FirstChild(); answer; answer = answer.NextSibling())
                out += std::string(answer.Attribute("text").value_or("")) + "\n";
        }
    }
    return out;
}

std::string OnlyTextFromLocalization::AttributesText(const dv::DataNode& section,
                                                     std::span<const std::string_view> attributesNames) {
    std::string out;
    for (dv::DataNode child = section.FirstChild(); child; child = child.NextSibling())
        for (std::string_view name : attributesNames)
            out += std::string(child.Attribute(name).value_or("")) + "\n";
    return out;
}

namespace {

/// The "section" of the file, or an empty node with the fault logged.
dv::DataNode Section(dv::DataDocument& doc) {
    dv::LoadReport report; // logs what is wrong
    if (!doc.Load(OnlyTextFromLocalization::pathInResources, report)) return {};
    dv::DataNode root = doc.Root();
    return root.Name() == OnlyTextFromLocalization::pathToNode ? root : dv::DataNode();
}

} // namespace

void OnlyTextFromLocalization::GetOtherFiles(std::span<const std::string_view> attributesNames) {
    dv::DataDocument doc;
    if (dv::DataNode section = Section(doc))
        dv::Device::SetClipboardText(AttributesText(section, attributesNames));
}

void OnlyTextFromLocalization::OnEnable() {
    if (done) return;
    // Set before the load, so a later enable of this component neither retries a failed load nor
    // overwrites the clipboard.
    done = true;
    dv::DataDocument doc;
    if (dv::DataNode section = Section(doc)) dv::Device::SetClipboardText(DialogText(section));
}

} // namespace Duskvane
