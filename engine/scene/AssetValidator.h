// The content check behind `duskvane --validate-assets`: reads every scene, template and text
// asset, binds every reference and looks up every asset path a field names, and lists what is
// wrong by file and line. Later systems add their own checks (tables, dialogs) with AddCheck.
#pragma once

#include "engine/assets/LoadReport.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace dv {

class AssetValidator {
public:
    using Check = std::function<void(LoadReport& report)>;

    /// Runs after the built-in checks, in the order added.
    static void AddCheck(std::string name, Check check);

    /// BuiltInOnly leaves out the added checks, which are written for the shipped content (tools and
    /// tests that validate other folders use it).
    enum class Checks { All, BuiltInOnly };

    /// Checks everything under the asset root.
    static LoadReport Run(Checks checks = Checks::All);
    /// Runs, prints the problems and a summary to `out`; 0 when there are none, 1 otherwise.
    static int RunAndPrint(std::ostream& out, Checks checks = Checks::All);
};

} // namespace dv
