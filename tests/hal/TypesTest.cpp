/*
 * Pins down the boundary rules and integer arithmetic of small value types: rectangles, a
 * fixed-capacity vector, colours, input events and callbacks. The rectangle relations are table
 * driven, with one parameterized test putting each row through the intersection, overlap,
 * inclusion and bounding checks. The remaining tests build their values locally and share no
 * state, so their order does not matter. Sizes and coordinates near the 16-bit limits appear on
 * purpose, because the expected results include wrapped values.
 */
#include <gtest/gtest.h>
#include <hmi/Callback.hpp>
#include <hmi/Color.hpp>
#include <hmi/events/ClickEvent.hpp>
#include <hmi/events/DragEvent.hpp>
#include <hmi/events/GestureEvent.hpp>
#include <hmi/hal/Types.hpp>

using namespace hmi;

namespace
{
struct RectPairCase
{
    const char* name;
    Rect a;
    Rect b;
    bool intersects;
    Rect overlap; // a & b
    // Inclusion has a direction: a inside b does not count, and the test never asks b.includes(a).
    bool aIncludesB;
    Rect bounding; // a.expandToFit(b)
};

// Worked row, "negative coordinates": a spans -5 to 5 on both axes, b spans x -10 to -2 and y 0 to
// 3. The overlap runs from x -5 to -2 and y 0 to 3, which is Rect(-5, 0, 3, 3); the bounding box
// runs from (-10, -5) to (5, 5), which is 15 by 10. An empty receiver takes over the argument when
// expanded, but when both are empty the receiver keeps its values, even a width of -1.
const RectPairCase rectPairs[] = {
    {"overlapping", Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), true, Rect(5, 5, 5, 5), false,
     Rect(0, 0, 15, 15)},
    {"touching edge", Rect(0, 0, 10, 10), Rect(10, 0, 10, 10), false, Rect(0, 0, 0, 0), false,
     Rect(0, 0, 20, 10)},
    {"touching bottom", Rect(0, 0, 10, 10), Rect(0, 10, 10, 10), false, Rect(0, 0, 0, 0), false,
     Rect(0, 0, 10, 20)},
    {"nested", Rect(0, 0, 10, 10), Rect(2, 3, 4, 5), true, Rect(2, 3, 4, 5), true, Rect(0, 0, 10, 10)},
    {"equal", Rect(1, 2, 3, 4), Rect(1, 2, 3, 4), true, Rect(1, 2, 3, 4), true, Rect(1, 2, 3, 4)},
    // Intersection looks only at the edges, so a zero-width rectangle inside still "intersects".
    {"empty argument", Rect(1, 1, 5, 5), Rect(2, 2, 0, 3), true, Rect(2, 2, 0, 3), true, Rect(1, 1, 5, 5)},
    {"empty receiver", Rect(0, 0, 0, 0), Rect(3, 4, 5, 6), false, Rect(0, 0, 0, 0), false, Rect(3, 4, 5, 6)},
    {"both empty", Rect(7, 7, -1, 5), Rect(0, 0, 0, 0), false, Rect(0, 0, 0, 0), true, Rect(7, 7, -1, 5)},
    {"negative coordinates", Rect(-5, -5, 10, 10), Rect(-10, 0, 8, 3), true, Rect(-5, 0, 3, 3), false,
     Rect(-10, -5, 15, 10)},
};

class RectPairTest : public ::testing::TestWithParam<RectPairCase>
{
};
} // namespace

TEST_P(RectPairTest, IntersectOverlapIncludesAndBoundingBox)
{
    const RectPairCase& c = GetParam();
    EXPECT_EQ(c.intersects, c.a.intersect(c.b));
    // Intersection must give the same answer whichever rectangle is the receiver.
    EXPECT_EQ(c.intersects, c.b.intersect(c.a));
    EXPECT_EQ(c.overlap, c.a & c.b);
    EXPECT_EQ(c.aIncludesB, c.a.includes(c.b));
    // expandToFit changes its receiver, and the table row is const, so it works on a copy.
    Rect bounding = c.a;
    bounding.expandToFit(c.b);
    EXPECT_EQ(c.bounding, bounding);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectPairTest, ::testing::ValuesIn(rectPairs),
                         [](const ::testing::TestParamInfo<RectPairCase>& testInfo)
                         {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "touching edge" becomes "touching_edge". Names in the table must
                             // stay unique after the replacement.
                             std::string n = testInfo.param.name;
                             for (char& ch : n)
                             {
                                 if (ch == ' ')
                                 {
                                     ch = '_';
                                 }
                             }
                             return n;
                         });

TEST(RectTest, PointsOnTheLeftAndTopEdgesAreInsideOnTheRightAndBottomOutside)
{
    const Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.intersect(10, 20));
    // The last pixel inside is one short of each far edge: 10 + 30 - 1 = 39 and 20 + 40 - 1 = 59.
    EXPECT_TRUE(r.intersect(39, 59));
    EXPECT_FALSE(r.intersect(r.right(), 20));
    EXPECT_FALSE(r.intersect(10, r.bottom()));
    EXPECT_FALSE(r.intersect(9, 20));
}

TEST(RectTest, AreaIsZeroWhenEmptyAndThirtyTwoBitOtherwise)
{
    // Multiplying the sides would give -50; a negative side makes the rectangle empty, so its area
    // is 0.
    EXPECT_EQ(0, Rect(0, 0, -5, 10).area());
    EXPECT_EQ(0, Rect(0, 0, 5, 0).area());
    // 90000 does not fit in 16 bits, so the product must be formed in a wider type.
    EXPECT_EQ(300 * 300, Rect(0, 0, 300, 300).area());
    EXPECT_EQ(32000 * 2, Rect(0, 0, 32000, 2).area());
}

TEST(RectTest, RestrictToClipsToTheDisplay)
{
    // A rectangle wholly outside ends up with negative sizes, which count as empty: the right edge
    // of (-50, -50, 20, 20) is at -30, so moving its left edge to 0 leaves a width of -30. In the
    // last row the right edge would be 40000, beyond int16, and the width still has to come out as
    // 240 - 30000 = -29760.
    struct Case
    {
        Rect in;
        Rect out;
    } cases[] = {
        {Rect(-10, 300, 50, 50), Rect(0, 300, 40, 20)},
        {Rect(0, 0, 240, 320), Rect(0, 0, 240, 320)},
        {Rect(200, -20, 100, 30), Rect(200, 0, 40, 10)},
        {Rect(-50, -50, 20, 20), Rect(0, 0, -30, -30)},
        {Rect(30000, 0, 10000, 10), Rect(30000, 0, -29760, 10)},
    };
    for (const Case& c : cases)
    {
        Rect r = c.in;
        r.restrictTo(240, 320);
        EXPECT_EQ(c.out, r) << c.in.x << "," << c.in.y << "," << c.in.width << "," << c.in.height;
    }
}

TEST(RectTest, EdgesWrapInSixteenBits)
{
    const Rect r(32760, 0, 10, 10);
    // 32760 + 10 = 32770, and 32770 - 65536 = -32766.
    EXPECT_EQ(static_cast<int16>(-32766), r.right());
}

TEST(VectorTest, QuickRemoveMovesTheLastElementIntoTheHole)
{
    Vector<int, 8> v;
    v.add(1);
    v.add(2);
    v.add(3);
    // The order is given up for speed: 1, 2, 3 becomes 3, 2. Code that removes while iterating
    // must look at the same index again.
    v.quickRemoveAt(0);
    ASSERT_EQ(2, v.size());
    EXPECT_EQ(3, v[0]);
    EXPECT_EQ(2, v[1]);
    v.quickRemoveAt(1);
    ASSERT_EQ(1, v.size());
    EXPECT_EQ(3, v[0]);
    v.clear();
    EXPECT_TRUE(v.isEmpty());
    EXPECT_EQ(8, v.maxCapacity());
}

TEST(ColorTest, ChannelConversions)
{
    EXPECT_EQ(0xFFu, Color::getRedFromRGB565(0xF800));
    EXPECT_EQ(0xFFu, Color::getGreenFromRGB565(0x07E0));
    // The blue field holds 16 of 31. Widening fills the low bits too: 16 * 8 + 16 / 4 = 132 =
    // 0x84, where a plain shift would stop at 0x80.
    EXPECT_EQ(0x84u, Color::getBlueFromRGB565(0x0010));
    EXPECT_EQ(0u, Color::getRedFromRGB565(0x07FF));
    // The top byte is alpha, set to opaque even for black.
    EXPECT_EQ(0xFF000000u, static_cast<uint32>(Color::getColorFromRGB(0, 0, 0)));
    const colortype c = Color::getColorFromRGB(0x12, 0x34, 0x56);
    EXPECT_EQ(0xFF123456u, c.color);
    EXPECT_EQ(0x12, Color::getRed(c));
    EXPECT_EQ(0x34, Color::getGreen(c));
    EXPECT_EQ(0x56, Color::getBlue(c));
}

TEST(EventTest, DragDeltasWrapAndEventsReportTheirKind)
{
    const DragEvent d(DragEvent::DRAGGED, 10, 20, 5, 32767);
    EXPECT_EQ(-5, d.getDeltaX());
    EXPECT_EQ(32747, d.getDeltaY());
    // The true distance is 65535, which becomes -1 in 16 bits.
    const DragEvent wrap(DragEvent::DRAGGED, 0, -32768, 0, 32767);
    EXPECT_EQ(-1, wrap.getDeltaY());
    EXPECT_EQ(Event::EVENT_DRAG, d.getEventType());
    EXPECT_EQ(Event::EVENT_CLICK, ClickEvent(ClickEvent::PRESSED, 1, 2, 3).getEventType());
    EXPECT_EQ(Event::EVENT_GESTURE, GestureEvent(GestureEvent::SWIPE_VERTICAL, -4, 1, 2).getEventType());
}

namespace
{
// The two counters, one per class, show which override a callback reached.
struct Target
{
    virtual ~Target() {}
    virtual void hit() { calls++; }
    int calls = 0;
};
struct DerivedTarget : Target
{
    void hit() override { derivedCalls++; }
    int derivedCalls = 0;
};
} // namespace

TEST(CallbackTest, ValidityAndVirtualDispatch)
{
    Callback<Target> none;
    EXPECT_FALSE(none.isValid());
    Callback<Target> noFunction(nullptr, &Target::hit);
    EXPECT_FALSE(noFunction.isValid());

    DerivedTarget t;
    // The member pointer names the base function, but a call through it is still virtual, so the
    // derived override must run.
    Callback<Target> cb(&t, &Target::hit);
    ASSERT_TRUE(cb.isValid());
    cb.execute();
    EXPECT_EQ(1, t.derivedCalls);
    EXPECT_EQ(0, t.calls);

    Callback<Target> moved;
    moved = std::move(cb);
    EXPECT_TRUE(moved.isValid());
    moved.execute();
    // The count reaches 2 because the moved callback still points at the same object as the first
    // call.
    EXPECT_EQ(2, t.derivedCalls);
}
