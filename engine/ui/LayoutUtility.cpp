/*
 * Works out one size per axis for an object from the layout elements on it. GatherElements
 * collects the enabled ones into a list, Property picks the winning value from a range of that
 * list, and the min, preferred and flexible functions choose which getter it asks. Working on a
 * range lets one vector hold the elements of several objects back to back.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCast.h"

#include <climits>

namespace dv {

namespace {

using Getter = float (ILayoutElement::*)() const;

// Priorities and values (0, 50), (0, 80), (1, -1) give 80; were the last value 30, the result
// would be 30 although it is smaller. With no opinion at all the fallback is returned.
float Property(const std::vector<ILayoutElement*>& e, size_t first, size_t count, Getter get,
               float fallback) {
    float value = fallback;
    int best = INT_MIN;
    for (size_t i = first; i < first + count; ++i) {
        const int priority = e[i]->LayoutPriority();
        if (priority < best) continue;
        const float v = (e[i]->*get)();
        // Skipped before best is raised, so a high-priority element without an opinion does not
        // hide the lower ones.
        if (v < 0) continue;
        if (priority > best) {
            value = v;
            best = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

} // namespace

// Appends without clearing: a caller sharing one vector must note out.size() beforehand as its
// first index.
size_t LayoutUtility::GatherElements(const RectTransform& rect, std::vector<ILayoutElement*>& out) {
    size_t n = 0;
    for (const auto& c : rect.GetGameObject().Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* e = UiCast::At<ILayoutElement>(c.get(), UiCast::RolesOf(*c).element)) {
            out.push_back(e);
            ++n;
        }
    }
    return n;
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (const auto& c : rect.GetGameObject().Components())
        if (auto* i = UiCast::At<ILayoutIgnorer>(c.get(), UiCast::RolesOf(*c).ignorer);
            i && c->IsActiveAndEnabled() && i->IgnoreLayout())
            return true;
    return false;
}

float LayoutUtility::MinSize(const std::vector<ILayoutElement*>& e, size_t first, size_t count, int axis) {
    return Property(e, first, count, axis == 0 ? &ILayoutElement::MinWidth : &ILayoutElement::MinHeight, 0);
}

float LayoutUtility::PreferredSize(const std::vector<ILayoutElement*>& e, size_t first, size_t count,
                                   int axis) {
    const float min = MinSize(e, first, count, axis);
    const float pref = Property(
        e, first, count, axis == 0 ? &ILayoutElement::PreferredWidth : &ILayoutElement::PreferredHeight, 0);
    // A min of 50 and a preferred of 30 give 50; with no preferred opinion the min is returned.
    return pref > min ? pref : min;
}

float LayoutUtility::FlexibleSize(const std::vector<ILayoutElement*>& e, size_t first, size_t count,
                                  int axis) {
    return Property(e, first, count,
                    axis == 0 ? &ILayoutElement::FlexibleWidth : &ILayoutElement::FlexibleHeight, 0);
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    std::vector<ILayoutElement*> e;
    // MinSize takes e by reference, so it sees the elements GatherElements adds while the
    // arguments are evaluated.
    return MinSize(e, 0, GatherElements(rect, e), axis);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    std::vector<ILayoutElement*> e;
    return PreferredSize(e, 0, GatherElements(rect, e), axis);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    std::vector<ILayoutElement*> e;
    return FlexibleSize(e, 0, GatherElements(rect, e), axis);
}

} // namespace dv
