/*
 * Turns the image settings into tinted, textured geometry. PopulateMesh takes the area from
 * DrawingRect and emits a nine-slice grid, a whole quad, a cropped quad or a fan of triangles
 * around a centre. Texture coordinates of partial fills follow the position inside that area, so a
 * fill uncovers the picture instead of squeezing it. FilledArea measures the same geometry, and
 * spriteSize drives the aspect fit, the slicing, the native size and the layout change check.
 */
#include "engine/ui/Image.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace dv {

namespace {

// Where the ray from `c` at `angle` (degrees, counter-clockwise from +x) leaves the rect.
Vector2 RayExit(const Rect& r, const Vector2& c, float angle) {
    const float rad = angle * Mathf::Deg2Rad;
    const Vector2 d(std::cos(rad), std::sin(rad));
    float t = std::numeric_limits<float>::infinity();
    // Each axis gives the distance to the edge the ray faces, and the nearer one wins. The
    // threshold matters when the centre lies on an edge: the float cosine of 90 degrees is not
    // exactly zero, and without the check a ray running up the left edge could stop at once, at
    // distance 0.
    if (std::fabs(d.x) > 1e-6f) t = std::min(t, ((d.x > 0 ? r.xMax() : r.xMin()) - c.x) / d.x);
    if (std::fabs(d.y) > 1e-6f) t = std::min(t, ((d.y > 0 ? r.yMax() : r.yMin()) - c.y) / d.y);
    // With no usable distance the point falls back to the centre itself.
    if (!std::isfinite(t) || t < 0) t = 0;
    return c + d * t;
}

// Fan of the part of `r` swept from `start` through `sweep` degrees around `c` (negative = clockwise).
void RadialFan(const Rect& r, const Vector2& c, float start, float sweep, std::vector<Vector2>& outline) {
    outline.clear();
    outline.push_back(RayExit(r, c, start));
    const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
    struct Corner {
        float along;
        Vector2 p;
    };
    std::vector<Corner> crossed;
    for (const Vector2& k : corners) {
        const Vector2 v = k - c;
        if (v.SqrMagnitude() < 1e-8f) continue; // the centre sits on this corner
        const float a = std::atan2(v.y, v.x) * Mathf::Rad2Deg;
        // The angle is measured from the start in the turning direction and wrapped to 0..360, so
        // one ascending sort serves both directions. Starting at 90 and turning clockwise, a
        // corner at 45 lies 45 along, while one at 135 lies 315 along.
        float along = sweep >= 0 ? Mathf::Repeat(a - start, 360.0f) : Mathf::Repeat(start - a, 360.0f);
        // Corners on the first or last ray are left out, because RayExit already supplies those
        // points and a repeat would add an empty triangle.
        if (along > 1e-4f && along < std::fabs(sweep) - 1e-4f) crossed.push_back({along, k});
    }
    std::sort(crossed.begin(), crossed.end(),
              [](const Corner& x, const Corner& y) { return x.along < y.along; });
    // Corners between the two rays have to be in the outline, or the fan would cut straight across
    // them.
    for (const Corner& k : crossed)
        outline.push_back(k.p);
    outline.push_back(RayExit(r, c, start + sweep));
}

} // namespace

void Image::Reflect(TypeBuilder<Image, Component>& b) {
    b.Inherit<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("spriteSize", &Image::spriteSize)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount_) // data may say anything: the getter clamps
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("spriteBorder", &Image::spriteBorder)
        .Field("fillCenter", &Image::fillCenter);
}

// Infinite and NaN amounts become 0, so positive infinity empties the fill instead of completing
// it.
void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isfinite(amount) ? Mathf::Clamp01(amount) : 0.0f;
}

Rect Image::DrawingRect() const {
    RectTransform* rt = GetRectTransform();
    if (!rt) return Rect();
    Rect r = rt->GetRect();
    if (preserveAspect && spriteSize.x > 0 && spriteSize.y > 0 && r.width > 0 && r.height > 0) {
        const float spriteAspect = spriteSize.x / spriteSize.y;
        const float rectAspect = r.width / r.height;
        const Vector2 pivot = rt->Pivot();
        // A 200x100 sprite in a 100x100 rect gets height 50. At pivot 0.5 the bottom edge rises by
        // 25; at pivot 0 it stays put.
        if (spriteAspect > rectAspect) { // narrower rect: shrink the height about the pivot
            const float h = r.width / spriteAspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            const float w = r.height * spriteAspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    return r;
}

void Image::PopulateMesh(std::vector<UiVertex>& out) const {
    const Rect r = DrawingRect();
    if (r.width <= 0 || r.height <= 0) return;
    const Color c = FinalColor();
    // Slicing is chosen before the fill amount is looked at, so fillAmount has no effect on a
    // sliced image.
    if (type == Type::Sliced) {
        PopulateSliced(out, r, c);
        return;
    }
    if (type == Type::Simple || FillAmount() >= 1.0f) {
        AddQuad(out, r.min(), r.max(), {0, 0}, {1, 1}, c);
        return;
    }
    if (FillAmount() <= 0.0f) return;
    const float f = FillAmount();
    // Maps a point to its fraction of the full drawing rect. A 0.25 fill from the left of a 200
    // wide rect ends at x offset 50 with u 0.25; from the right it covers offsets 150 to 200 with
    // u 0.75 to 1.
    auto uvOf = [&](const Vector2& p) { return Vector2((p.x - r.x) / r.width, (p.y - r.y) / r.height); };
    switch (fillMethod) {
    case FillMethod::Horizontal: {
        // Any origin other than Right fills from the left, so out-of-range values still draw.
        const bool fromRight = fillOrigin == int(OriginHorizontal::Right);
        const float x0 = fromRight ? r.xMax() - r.width * f : r.xMin();
        const float x1 = fromRight ? r.xMax() : r.xMin() + r.width * f;
        AddQuad(out, {x0, r.yMin()}, {x1, r.yMax()}, uvOf({x0, r.yMin()}), uvOf({x1, r.yMax()}), c);
        return;
    }
    case FillMethod::Vertical: {
        const bool fromTop = fillOrigin == int(OriginVertical::Top);
        const float y0 = fromTop ? r.yMax() - r.height * f : r.yMin();
        const float y1 = fromTop ? r.yMax() : r.yMin() + r.height * f;
        AddQuad(out, {r.xMin(), y0}, {r.xMax(), y1}, uvOf({r.xMin(), y0}), uvOf({r.xMax(), y1}), c);
        return;
    }
    default:
        break;
    }
    // Radial fills: a fan around the centre (360), the middle of the origin edge (180) or the
    // origin corner (90), starting along the origin and turning clockwise unless told otherwise.
    Vector2 centre;
    float start = 0, range = 360;
    const int o = fillOrigin;
    if (fillMethod == FillMethod::Radial360) {
        centre = r.center();
        static constexpr float kStart[4] = {-90, 0, 90, 180}; // Bottom, Right, Top, Left
        // The clamp keeps a bad origin from reading outside the table: -1 acts as 0 and 7 as 3.
        // The same guard is used for the other radial methods.
        start = kStart[std::clamp(o, 0, 3)];
    } else if (fillMethod == FillMethod::Radial180) {
        range = 180;
        // This order puts Left at 1 and Right at 3, the reverse of the Radial360 table, so the
        // same fillOrigin number can mean another side after fillMethod changes.
        const Vector2 mids[4] = {{r.center().x, r.yMin()},
                                 {r.xMin(), r.center().y},
                                 {r.center().x, r.yMax()},
                                 {r.xMax(), r.center().y}}; // Bottom, Left, Top, Right
        centre = mids[std::clamp(o, 0, 3)];
        // Clockwise from the origin edge's middle starts along that edge toward its left end.
        static constexpr float kStartCw[4] = {180, 90, 0, 270};
        // Each entry is the clockwise start turned by 180 degrees, so both directions sweep the
        // same half. From the bottom edge, clockwise goes from 180 through 90 to 0, and
        // counter-clockwise goes back from 0 to 180.
        static constexpr float kStartCcw[4] = {0, 270, 180, 90};
        start = fillClockwise ? kStartCw[std::clamp(o, 0, 3)] : kStartCcw[std::clamp(o, 0, 3)];
    } else { // Radial90
        range = 90;
        const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
        centre = corners[std::clamp(o, 0, 3)];
        // The two starts for a corner are 90 degrees apart and bound the same quarter: from the
        // bottom left, clockwise runs from 90 to 0 and counter-clockwise from 0 to 90.
        static constexpr float kStartCw[4] = {90, 0, 270, 180}; // BottomLeft, TopLeft, TopRight, BottomRight
        static constexpr float kStartCcw[4] = {0, 270, 180, 90};
        start = fillClockwise ? kStartCw[std::clamp(o, 0, 3)] : kStartCcw[std::clamp(o, 0, 3)];
    }
    // A half-filled clockwise Radial180 gives 180 * 0.5 * -1 = -90 degrees.
    const float sweep = range * f * (fillClockwise ? -1.0f : 1.0f);
    std::vector<Vector2> outline;
    RadialFan(r, centre, start, sweep, outline);
    // Each neighbouring pair of outline points forms a triangle with the centre. A quarter of a
    // Radial360 on a square, clockwise from the bottom, has three points with the bottom left
    // corner in the middle, hence two triangles.
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        out.push_back({centre, uvOf(centre), c});
        out.push_back({outline[i], uvOf(outline[i]), c});
        out.push_back({outline[i + 1], uvOf(outline[i + 1]), c});
    }
}

float Image::FilledArea() const {
    std::vector<UiVertex> tris;
    PopulateMesh(tris);
    float area = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vector2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
        // Half the cross product is the triangle's area. The absolute value is needed because
        // clockwise and counter-clockwise fans wind in opposite ways.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

void Image::PopulateSliced(std::vector<UiVertex>& out, const Rect& r, const Color& c) const {
    const Vector4 b = spriteBorder;
    // Without a known sprite size the borders cannot be turned into texture fractions, so the
    // whole picture is stretched instead.
    const bool bordered = spriteSize.x > 0 && spriteSize.y > 0 && (b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0);
    if (!bordered) {
        AddQuad(out, r.min(), r.max(), {0, 0}, {1, 1}, c);
        return;
    }
    // Borders keep their pixel size; a rect smaller than both borders shrinks them in proportion.
    auto fit = [](float lo, float hi, float size) {
        const float sum = lo + hi;
        // Borders of 30 and 10 in a width of 20 are scaled by 0.5 to 15 and 5, which leaves no
        // middle.
        return sum > size && sum > 0 ? size / sum : 1.0f;
    };
    const float sx = fit(b.x, b.z, r.width), sy = fit(b.y, b.w, r.height);
    const float xs[4] = {r.xMin(), r.xMin() + b.x * sx, r.xMax() - b.z * sx, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b.y * sy, r.yMax() - b.w * sy, r.yMax()};
    // Texture cuts use the unscaled border, so a shrunken border still shows its full strip of the
    // sprite. A border of 16 on a 64 wide sprite cuts at 0.25.
    const float us[4] = {0, b.x / spriteSize.x, 1 - b.z / spriteSize.x, 1};
    const float vs[4] = {0, b.y / spriteSize.y, 1 - b.w / spriteSize.y, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Absent borders and a squeezed-out middle have no extent and add no quads.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            AddQuad(out, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
        }
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || spriteSize.x <= 0 || spriteSize.y <= 0) return;
    // The anchors are brought together first so that the size delta stands for the whole size, not
    // an amount on top of the span between them.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(spriteSize);
}

// The preferred sizes come straight from spriteSize, so a change to it, such as a sprite finishing
// loading, is reported once.
bool Image::LayoutInputChanged() {
    if (spriteSize == watchedSize_) return false;
    watchedSize_ = spriteSize;
    return true;
}

} // namespace dv
