// Base of the layout groups: places the active children of its rect (those not ignoring layout)
// inside its padding, aligned by childAlignment, and reports the size it needs to its own parent.
// Children are anchored to the group's top-left corner as they are placed.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace dv {

class RectTransform;

template <class T, class Owner> class TypeBuilder;

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController, public ILayoutInput {
public:
    static void Reflect(TypeBuilder<LayoutGroup, Component>& b);

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void CalculateLayoutInputHorizontal() override; ///< gathers the children; subclasses then add totals
    float MinWidth() const override { return totalMin_.x; }
    float PreferredWidth() const override { return totalPreferred_.x; }
    float FlexibleWidth() const override { return totalFlexible_.x; }
    float MinHeight() const override { return totalMin_.y; }
    float PreferredHeight() const override { return totalPreferred_.y; }
    float FlexibleHeight() const override { return totalFlexible_.y; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other);

    struct Child {
        RectTransform* rect;
        size_t firstElement; ///< in childElements_
        size_t elementCount;
    };

    RectTransform* OwnRect() const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    void SetChildAlongAxis(RectTransform& rect, int axis, float pos) const;
    void SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size) const;
    float ChildMin(const Child& c, int axis) const;
    float ChildPreferred(const Child& c, int axis) const;
    float ChildFlexible(const Child& c, int axis) const;

    /// Snapshot comparison for subclasses' own fields.
    virtual bool OwnInputChanged() = 0;
    bool LayoutInputChanged() override;

    std::vector<Child> rectChildren_;
    std::vector<ILayoutElement*> childElements_;
    Vector2 totalMin_, totalPreferred_, totalFlexible_;

private:
    RectOffset watchedPadding_;
    TextAnchor watchedAlignment_ = TextAnchor::UpperLeft;
};

} // namespace dv
