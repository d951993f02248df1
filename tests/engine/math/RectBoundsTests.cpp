/*
 * Checks the flat rectangle and the 3D box, above all how each treats its boundary. A rectangle is
 * half-open, so touching edges do not overlap, while a box includes its faces, so touching boxes
 * do intersect. The values are mostly small whole numbers, which floats hold exactly, so results
 * are compared without tolerance.
 */
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

using namespace dv;

TEST(Rect, ContainsItsMinEdgesButNotItsMaxEdges) {
    Rect r(1, 2, 4, 3); // x 1..5, y 2..5
    struct Case {
        Vector2 p;
        bool inside;
    };
    // Points on the lower edges are inside and points on the upper edges are outside, so
    // rectangles laid side by side never both claim a point on their shared edge.
    const Case cases[] = {{{1, 2}, true},  {{3, 3}, true},       {{4.999f, 4.999f}, true}, {{5, 3}, false},
                          {{3, 5}, false}, {{0.999f, 3}, false}, {{5, 5}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;
    // With no width, no x can be at least 0 and also below 0, so even its own corner is outside.
    EXPECT_FALSE(Rect(0, 0, 0, 0).Contains({0, 0}));
}

TEST(Rect, OverlapsOnlyWhenAreasShareInterior) {
    Rect r(0, 0, 2, 2);
    EXPECT_TRUE(r.Overlaps(Rect(1, 1, 2, 2)));
    EXPECT_TRUE(r.Overlaps(Rect(0.5f, 0.5f, 0.5f, 0.5f)));
    EXPECT_FALSE(r.Overlaps(Rect(2, 0, 2, 2))) << "touching edge";
    EXPECT_FALSE(r.Overlaps(Rect(0, -3, 2, 2)));
}

TEST(Rect, AccessorsAndMinMaxConstructionAgree) {
    Rect r = Rect::MinMaxRect(-1, 2, 3, 8);
    // The size comes from the differences: 3 - (-1) = 4 wide and 8 - 2 = 6 high.
    EXPECT_EQ(r, Rect(-1, 2, 4, 6));
    EXPECT_EQ(r.xMin(), -1.0f);
    EXPECT_EQ(r.xMax(), 3.0f);
    EXPECT_EQ(r.yMin(), 2.0f);
    EXPECT_EQ(r.yMax(), 8.0f);
    EXPECT_EQ(r.center(), Vector2(1, 5));
    EXPECT_EQ(r.size(), Vector2(4, 6));
    EXPECT_EQ(r.position(), Vector2(-1, 2));
}

TEST(Bounds, ContainsItsFacesAndGrowsByEncapsulating) {
    Bounds b(Vector3(0, 1, 0), Vector3(2, 2, 2)); // size, not extents
    // The constructor halves the size it is given, so min and max lie 1 to either side of the
    // center.
    EXPECT_EQ(b.extents, Vector3(1, 1, 1));
    EXPECT_EQ(b.min(), Vector3(-1, 0, -1));
    EXPECT_EQ(b.max(), Vector3(1, 2, 1));
    EXPECT_EQ(b.size(), Vector3(2, 2, 2));
    EXPECT_TRUE(b.Contains({1, 2, 1}));
    EXPECT_FALSE(b.Contains({1.01f, 1, 0}));

    // Only x lies outside the box; y = 0 is already on the lower face, so the other limits must
    // stay put.
    b.Encapsulate(Vector3(5, 0, 0));
    EXPECT_EQ(b.max().x, 5.0f);
    EXPECT_EQ(b.min(), Vector3(-1, 0, -1));
    b.Encapsulate(Bounds::FromMinMax({-3, -3, -3}, {0, 0, 0}));
    EXPECT_EQ(b.min(), Vector3(-3, -3, -3));
    EXPECT_EQ(b.max(), Vector3(5, 2, 1));
    // Each axis is clamped on its own: x drops from 10 to 5, while y and z are already inside.
    EXPECT_EQ(b.ClosestPoint({10, 1, 0}), Vector3(5, 1, 0));
}

TEST(Bounds, IntersectsIncludingTouchingFaces) {
    Bounds a = Bounds::FromMinMax({0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(a.Intersects(Bounds::FromMinMax({0.5f, 0.5f, 0.5f}, {2, 2, 2})));
    EXPECT_TRUE(a.Intersects(Bounds::FromMinMax({1, 0, 0}, {2, 1, 1})));
    EXPECT_FALSE(a.Intersects(Bounds::FromMinMax({0, 1.1f, 0}, {1, 2, 1})));
    EXPECT_FALSE(a.Intersects(Bounds::FromMinMax({0, 0, -2}, {1, 1, -0.5f})));
}
