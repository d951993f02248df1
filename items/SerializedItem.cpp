/*
 * Converts item references to and from text and fetches their templates. The collection reader
 * cuts the text at each ";" and leaves the pieces to FromString, whose exceptions it catches and
 * reports.
 */
#include "items/SerializedItem.h"

#include "core/ExceptionSink.h"
#include "core/TypeConverter.h"
#include "engine/scene/Templates.h"

#include <stdexcept>

namespace Duskvane {

std::string SerializedItem::ToString() const {
    return ItemNameInResources + ":" + TypeConverter::FloatToString(State) + ";";
}

std::string SerializedItem::ToStringCollection(const std::vector<SerializedItem>& items) {
    std::string text;
    for (const SerializedItem& item : items)
        text += item.ToString();
    if (!text.empty()) text.pop_back();
    return text;
}

// For "Knife:0.5;" the ";" goes first, the colon is found at 5, and the result is "Knife" with
// state 0.5. The state is not clamped here.
SerializedItem SerializedItem::FromString(std::string_view piece) {
    if (!piece.empty() && piece.back() == ';') piece.remove_suffix(1);
    const size_t colon = piece.find(':');
    if (colon == std::string_view::npos)
        throw std::invalid_argument("item entry '" + std::string(piece) +
                                    "' has no ':' before its condition");
    if (colon == 0)
        throw std::invalid_argument("item entry '" + std::string(piece) + "' has no template name");
    // Only the first two parts count; anything after a second ':' is ignored as it always was.
    std::string_view condition = piece.substr(colon + 1);
    condition = condition.substr(0, condition.find(':'));
    const std::optional<float> state = TypeConverter::TryStringToFloat(condition);
    if (!state)
        throw std::invalid_argument("item entry '" + std::string(piece) +
                                    "' has a condition that is not a number");
    return SerializedItem{std::string(piece.substr(0, colon)), *state};
}

// "a:1;b:0.5" is cut at 3 and resumes at 4. A text that ends in ";" leaves an empty last piece,
// which FromString rejects and which is reported; that is why ToStringCollection drops the final
// ";".
std::vector<SerializedItem> SerializedItem::FromStringCollection(std::string_view text) {
    std::vector<SerializedItem> items;
    if (text.empty()) return items;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(';', start);
        const std::string_view piece =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        try {
            items.push_back(FromString(piece));
        } catch (const std::exception& e) {
            ExceptionSink::Report(e);
            return items;
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return items;
}

const dv::GameObject* SerializedItem::LoadTemplate() const {
    return dv::Templates::Get(TemplatePath());
}

} // namespace Duskvane
