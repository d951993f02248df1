// Padding inside a layout group's rect, in layout units.
#pragma once

namespace dv {

template <class T, class Owner> class TypeBuilder;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
    static void Reflect(TypeBuilder<RectOffset, RectOffset>& b);
};

} // namespace dv
