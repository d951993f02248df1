// The asset check of the item records that scenes and templates carry (a chest's content and its
// refills, a corpse's items): each must name an item template under "Items/". A record that does
// not is reported by file and line; the game leaves it in its container (see PickItemsPopup).
#pragma once

namespace dv {
class DataDocument;
class LoadReport;
} // namespace dv

namespace Duskvane {

class ItemRecordsCheck {
public:
    /// Every shipped scene and template.
    static void Run(dv::LoadReport& report);
    /// One file's records.
    static void CheckDocument(const dv::DataDocument& document, dv::LoadReport& report);
};

} // namespace Duskvane
