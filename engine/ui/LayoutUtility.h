// The sizes an object reports to layout: of all its enabled layout elements, the highest priority
// with an opinion (a value >= 0) wins, the largest value among equals; preferred is never below min.
#pragma once

#include <cstddef>
#include <vector>

namespace dv {

class ILayoutElement;
class RectTransform;

class LayoutUtility {
public:
    /// axis 0 is width, 1 is height.
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }

    // The same over elements already gathered (layout groups keep their children's lists).
    static float MinSize(const std::vector<ILayoutElement*>& elements, size_t first, size_t count, int axis);
    static float PreferredSize(const std::vector<ILayoutElement*>& elements, size_t first, size_t count,
                               int axis);
    static float FlexibleSize(const std::vector<ILayoutElement*>& elements, size_t first, size_t count,
                              int axis);

    /// Appends the enabled layout elements of the rect's object; returns how many.
    static size_t GatherElements(const RectTransform& rect, std::vector<ILayoutElement*>& out);
    /// True when an enabled LayoutElement-like component on the object asks to be left out.
    static bool IgnoresLayout(const RectTransform& rect);
};

} // namespace dv
