// The small interfaces the layout pass works through, kept together like the event interfaces:
// elements report sizes (min, preferred, flexible; negative = no opinion), controllers set the
// rects of their children or of themselves, and inputs tell the canvas when a field that feeds
// layout changed since the last pass (so plain public fields can be edited freely).
#pragma once

namespace dv {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// Called children first, before the sizes of that axis are read.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    /// Among an object's elements the highest priority with an opinion wins.
    virtual int LayoutPriority() const { return 0; }
};

/// Sets the rects of children (layout groups). Called parents first, widths before heights.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// A controller that sizes its own rect (content size fitter); runs before the object's others.
class ILayoutSelfController : public ILayoutController {};

/// An object whose ignoreLayout is set is left alone by the layout group of its parent.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

/// True once after any field that affects layout changed (then the canvas lays out again).
class ILayoutInput {
public:
    virtual ~ILayoutInput() = default;
    virtual bool LayoutInputChanged() = 0;
};

} // namespace dv
