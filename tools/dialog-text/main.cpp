// dialog-text: prints the words of a dialog file for translators, as lines without ids, links or
// actions: "PHASE n", then each phrase and its answers.
//   dialog-text DialogsEn/npc_people_trader        one file by its asset path
//   dialog-text --attributes id,text DialogsEn/x    the named attributes of each phase element
// Exit codes: 0 done, 1 the file is missing or broken, 2 bad command line.
#include "app/GameComponents.h"
#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"
#include "text/OnlyTextFromLocalization.h"

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    Duskvane::RegisterGameComponents();
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::vector<std::string> attributes;
    if (args.size() == 3 && args[0] == "--attributes") {
        std::string_view list = args[1];
        while (!list.empty()) {
            const size_t comma = list.find(',');
            attributes.emplace_back(list.substr(0, comma));
            list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 1) {
        std::cerr << "usage: dialog-text [--attributes a,b] Dialogs<alias>/<file>\n";
        return 2;
    }
    dv::LoadReport report;
    dv::DataDocument doc;
    if (!doc.Load(args[0], report) || doc.Root().Name() != Duskvane::OnlyTextFromLocalization::pathToNode) {
        std::cerr << "dialog-text: "
                  << (report.Ok() ? std::string(args[0]) + ": no \"section\"" : report.ToString()) << "\n";
        return 1;
    }
    if (attributes.empty()) {
        std::cout << Duskvane::OnlyTextFromLocalization::DialogText(doc.Root());
    } else {
        const std::vector<std::string_view> names(attributes.begin(), attributes.end());
        std::cout << Duskvane::OnlyTextFromLocalization::AttributesText(doc.Root(), names);
    }
    return 0;
}
