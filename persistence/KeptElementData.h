// Inside persistence/ only: what a KeptElement holds, the loaded document and one element of it.
// Kept out of KeptElement.h so that no XML library type reaches the rest of the game.
#pragma once

#include "persistence/KeptElement.h"

#include <pugixml.hpp>

#include <memory>

namespace Duskvane {

struct KeptElement::Data {
    std::shared_ptr<const pugi::xml_document> document;
    pugi::xml_node element;
    size_t documentTextSize =
        0; ///< length of the text the document was read from, an upper bound for the element's
};

} // namespace Duskvane
