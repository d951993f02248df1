// A story script that a dialog phrase starts. The dialog screen attaches it to the game manager's
// object and then asks where the conversation goes on.
#pragma once

#include <string>

namespace Duskvane {

class ILaunchFromDialog {
public:
    virtual ~ILaunchFromDialog() = default;
    /// The phrase to show after the script was started, or the empty text to close the dialog.
    virtual std::string NextAction() = 0;
};

} // namespace Duskvane
