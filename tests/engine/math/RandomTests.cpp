/*
 * Checks the random generator for repeatability, for the limits of its ranges and for even spread.
 * The sequence tests compare raw 32-bit draws after seeding or restoring a state, while the range
 * and shape tests draw many values from a fixed seed and check bounds, coverage or averages.
 * Because the seeds are fixed, even the statistical checks give the same result on each run.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

using namespace dv;

namespace {

// Takes the generator by reference and advances it, so successive calls return consecutive
// stretches of one sequence.
std::vector<uint32_t> Draw(Random& rng, int count) {
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(rng.NextUInt());
    return out;
}

} // namespace

TEST(Random, SameSeedGivesTheSameSequenceOnEveryPlatform) {
    Random a(1234);
    Random b(1234);
    EXPECT_EQ(Draw(a, 100), Draw(b, 100));

    // Pinned output: saves and replays depend on it, so a change here is a format change.
    Random pinned(7);
    // Two generators agreeing shows only that seeding is repeatable; the literal values also catch
    // a change that affects both alike.
    EXPECT_EQ(Draw(pinned, 4), (std::vector<uint32_t>{0x6B5A8E41u, 0x5CA521A4u, 0xB262844Au, 0xD5EB7F3Cu}));
    Random defaultSeed;
    EXPECT_EQ(Draw(defaultSeed, 2), (std::vector<uint32_t>{0x650941BAu, 0x54D30301u}));
}

TEST(Random, NeighbouringSeedsGiveUnrelatedSequences) {
    Random a(1);
    Random b(2);
    std::vector<uint32_t> first = Draw(a, 50);
    std::vector<uint32_t> second = Draw(b, 50);
    int equal = 0;
    // Two unrelated 32-bit sequences would match somewhere in 50 positions with a chance of about
    // 1 in 86 million, so no match is expected at all.
    for (size_t i = 0; i < first.size(); ++i)
        equal += first[i] == second[i];
    EXPECT_EQ(equal, 0);
    Random zero(0);
    EXPECT_NE(zero.NextUInt() | zero.NextUInt(), 0u) << "seed 0 must not give the stuck all-zero state";
}

TEST(Random, InitStateAndSetStateReplayTheSequence) {
    Random rng(99);
    std::vector<uint32_t> start = Draw(rng, 10);
    // The state is taken after ten draws, so restoring it replays draws 11 to 20, while reseeding
    // replays 1 to 10.
    Random::State mid = rng.GetState();
    std::vector<uint32_t> next = Draw(rng, 10);

    rng.InitState(99);
    EXPECT_EQ(Draw(rng, 10), start);
    rng.SetState(mid);
    EXPECT_EQ(Draw(rng, 10), next);

    rng.SetState(Random::State{});
    // The bitwise ORs bind before the conditional, so this yields 1 if at least one of the four
    // state words is nonzero.
    EXPECT_EQ(rng.GetState().s[0] | rng.GetState().s[1] | rng.GetState().s[2] | rng.GetState().s[3] ? 1 : 0,
              1);
}

TEST(Random, InclusiveRangesReachBothEnds) {
    struct Case {
        int min, max;
    };
    // The last two rows cover a single value and reversed bounds, which the inclusive range treats
    // as 4 to 7.
    const Case cases[] = {{0, 1}, {0, 2}, {-3, 3}, {5, 5}, {7, 4}};
    Random rng(42);
    for (const Case& c : cases) {
        int lo = std::min(c.min, c.max);
        int hi = std::max(c.min, c.max);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = rng.RangeInclusive(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seen.insert(v);
        }
        // Each draw was already checked against the bounds, so a full count of distinct values
        // proves that both ends were reached: -3 to 3 must give 7.
        EXPECT_EQ(static_cast<int>(seen.size()), hi - lo + 1) << c.min << ".." << c.max;
    }
    // The full int range must not overflow the span arithmetic.
    for (int i = 0; i < 100; ++i)
        (void)rng.RangeInclusive(INT_MIN, INT_MAX);
    // At the top of the int range, turning the inclusive bound into an exclusive one by adding 1
    // would overflow.
    EXPECT_EQ(rng.RangeInclusive(INT_MAX, INT_MAX), INT_MAX);
}

TEST(Random, ExclusiveRangesNeverReturnTheUpperBound) {
    Random rng(5);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = rng.RangeExclusive(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(rng.RangeExclusive(4, 4), 4);
    // An empty or reversed exclusive range returns its first argument; the bounds are not swapped
    // as they are for inclusive ranges.
    EXPECT_EQ(rng.RangeExclusive(5, 2), 5);
    EXPECT_EQ(rng.RangeExclusive(-10, -9), -10);
    EXPECT_LT(rng.RangeExclusive(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, LargeIntegerRangesAreUnbiased) {
    // A bound of 1.5 * 2^30 does not divide 2^32: plain modulo would put 56% of picks in the lower
    // half instead of 50%.
    const int bound = 3 << 29;
    Random rng(11);
    int lowerHalf = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i)
        lowerHalf += rng.RangeExclusive(0, bound) < bound / 2;
    // The spread of this share over 20000 draws is about 0.0035, so 0.02 leaves room for chance
    // yet still catches a bias of 0.06.
    EXPECT_NEAR(lowerHalf / double(draws), 0.5, 0.02);
}

TEST(Random, SmallListPicksAreEvenlySpread) {
    Random rng(3);
    int counts[10] = {};
    const int draws = 50000;
    for (int i = 0; i < draws; ++i)
        ++counts[rng.RangeExclusive(0, 10)];
    // Each count should be near 5000 with a spread of about 67, so the margin of 500 is generous.
    for (int c : counts)
        EXPECT_NEAR(c, draws / 10, draws / 100);
}

TEST(Random, FloatsStayInsideTheirClosedRanges) {
    Random rng(8);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        float v = rng.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        // Neither 0.1 nor 0.3 is exact in a float, so rounding during interpolation must not push
        // a result past either end.
        float r = rng.Range(0.1f, 0.3f);
        ASSERT_GE(r, 0.1f);
        ASSERT_LE(r, 0.3f);
        float swapped = rng.Range(5.0f, -5.0f);
        ASSERT_GE(swapped, -5.0f);
        ASSERT_LE(swapped, 5.0f);
    }
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
    EXPECT_EQ(rng.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, ShapesLieInsideOrOnTheirUnitSurfaces) {
    Random rng(21);
    Vector3 mean;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(rng.InsideUnitCircle().SqrMagnitude(), 1.0f);
        ASSERT_LE(rng.InsideUnitSphere().SqrMagnitude(), 1.0f);
        Vector3 d = rng.OnUnitSphere();
        ASSERT_NEAR(d.Magnitude(), 1.0f, 1e-5f);
        mean += d;
        Quaternion q = rng.RotationUniform();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // The mean of 2000 unbiased unit vectors typically has a length of about 1 / sqrt 2000 =
    // 0.022, well under the limit.
    EXPECT_LT((mean / 2000.0f).Magnitude(), 0.08f) << "directions are not biased to one side";
}

TEST(Random, GlobalIsOneSharedGenerator) {
    Random& a = Random::Global();
    Random& b = Random::Global();
    EXPECT_EQ(&a, &b);
    // The generator is shared by the whole process, so its state is saved here and put back at the
    // end, leaving other users' sequence undisturbed.
    Random::State saved = a.GetState();
    a.InitState(77);
    Random fresh(77);
    EXPECT_EQ(b.NextUInt(), fresh.NextUInt());
    a.SetState(saved);
}
