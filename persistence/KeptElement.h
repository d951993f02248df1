// An element of a loaded save held exactly as it was read. A later save copies the sections of the
// locations the player is not in from the document loaded last; holding the element itself (not
// its records) keeps whatever an older writer put there, even what this version does not read.
#pragma once

#include <memory>

namespace Duskvane {

class KeptElement {
public:
    KeptElement() = default;

    bool IsSet() const { return static_cast<bool>(data); }
    void Reset() { data.reset(); }

    /// The reader's and the writer's view of it (persistence/KeptElementData.h).
    struct Data;
    const Data* Get() const { return data.get(); }
    explicit KeptElement(std::shared_ptr<const Data> kept) : data(std::move(kept)) {}

private:
    std::shared_ptr<const Data> data; ///< shared by copies; the loaded document lives as long as one does
};

} // namespace Duskvane
