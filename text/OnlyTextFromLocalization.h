// A translator's aid: the words of one dialog file as plain lines, without ids, links or actions,
// put on the clipboard when the component is first enabled. Placed in a scene by hand; the tool
// tools/dialog-text prints the same for any dialog file.
#pragma once

#include "core/MyBehaviour.h"

#include <span>
#include <string>
#include <string_view>

namespace dv {
class DataNode;
}

namespace Duskvane {

class OnlyTextFromLocalization : public MyBehaviour {
public:
    static constexpr const char* pathInResources = "DialogsEn/npc_people_forest_after_cave_soldier_1";
    static constexpr const char* pathToNode = "section";

    /// For each phase, "PHASE " and its number, then each phrase's text and its answers' texts, a line each.
    static std::string DialogText(const dv::DataNode& section);
    /// For each child of "section", the values of the named attributes, a line each.
    static std::string AttributesText(const dv::DataNode& section,
                                      std::span<const std::string_view> attributesNames);

    /// Puts AttributesText of the file on the clipboard.
    void GetOtherFiles(std::span<const std::string_view> attributesNames);
    void OnEnable() override;

private:
    bool done = false;
};

} // namespace Duskvane
