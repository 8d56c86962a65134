/*
 * Feeds touch samples to Gestures and checks the clicks, drags and swipes it reports. The fixture
 * plays the caller's part: it registers a press or movement, remembers the last accepted position
 * and ticks once per frame. A listener turns each event into text, so order, positions and
 * velocity are compared together. Swipes are decided at release, from the last drag and the frames
 * since.
 */
#include <gtest/gtest.h>
#include <hmi/hal/Gestures.hpp>
#include <string>
#include <vector>

using namespace hmi;

namespace
{
class EventLog : public UIEventListener
{
public:
    void handleClickEvent(const ClickEvent& e) override
    {
        log.push_back(std::string(e.getType() == ClickEvent::PRESSED ? "press " : "release ") +
                      pos(e.getX(), e.getY()));
    }
    void handleDragEvent(const DragEvent& e) override
    {
        log.push_back("drag " + pos(e.getOldX(), e.getOldY()) + "->" + pos(e.getNewX(), e.getNewY()));
    }
    void handleGestureEvent(const GestureEvent& e) override
    {
        // The velocity keeps its sign, which gives the direction of the swipe.
        log.push_back(std::string(e.getType() == GestureEvent::SWIPE_HORIZONTAL ? "swipeH " : "swipeV ") +
                      std::to_string(e.getVelocity()) + " at " + pos(e.getX(), e.getY()));
    }
    static std::string pos(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    std::vector<std::string> log;
};

// Drives Gestures the way the HAL does: one sample per frame, then tick().
class GesturesTest : public ::testing::Test
{
protected:
    GesturesTest() { gestures.registerEventListener(listener); }

    void press(uint16 x, uint16 y)
    {
        gestures.registerClickEvent(ClickEvent::PRESSED, x, y);
        lastX = x;
        lastY = y;
        gestures.tick();
    }
    void moveTo(uint16 x, uint16 y)
    {
        // The last position advances only when the drag is accepted, so small movements add up
        // from the same starting point instead of being lost.
        if (gestures.registerDragEvent(lastX, lastY, x, y))
        {
            lastX = x;
            lastY = y;
        }
        gestures.tick();
    }
    void idle() { gestures.tick(); }
    // Does not tick, so releasing adds no motionless frame to the count that lets a swipe expire.
    void release() { gestures.registerClickEvent(ClickEvent::RELEASED, lastX, lastY); }

    Gestures gestures;
    EventLog listener;
    uint16 lastX = 0;
    uint16 lastY = 0;
};
} // namespace

TEST_F(GesturesTest, PressAndReleaseInPlaceGiveOnlyClicks)
{
    press(10, 10);
    // A movement of zero pixels is no drag, and without a drag there is no swipe.
    moveTo(10, 10);
    release();
    const std::vector<std::string> expected = {"press 10,10", "release 10,10"};
    EXPECT_EQ(expected, listener.log);
}

TEST_F(GesturesTest, SlowDragIsNoSwipe)
{
    press(10, 10);
    // One pixel per frame counts as a drag but is too slow for a swipe.
    moveTo(11, 10);
    release();
    const std::vector<std::string> expected = {"press 10,10", "drag 10,10->11,10", "release 11,10"};
    EXPECT_EQ(expected, listener.log);
}

TEST_F(GesturesTest, FastHorizontalDragReleasedAtOnceIsASwipeBeforeTheRelease)
{
    press(10, 50);
    moveTo(30, 50);
    moveTo(50, 50);
    moveTo(70, 50);
    // The last step was 20 pixels and no idle frame followed, so the swipe is reported with
    // velocity 20, ahead of the release.
    release();
    const std::vector<std::string> expected = {"press 10,50",       "drag 10,50->30,50",  "drag 30,50->50,50",
                                               "drag 50,50->70,50", "swipeH 20 at 70,50", "release 70,50"};
    EXPECT_EQ(expected, listener.log);
}

TEST_F(GesturesTest, DiagonalFlickGivesBothSwipesHorizontalFirst)
{
    press(100, 100);
    moveTo(90, 110);
    moveTo(80, 120);
    release();
    // One press, two drags, two swipes and the release. Each axis is judged separately, with
    // velocities -10 and 10.
    ASSERT_EQ(6u, listener.log.size());
    EXPECT_EQ("swipeH -10 at 80,120", listener.log[3]);
    EXPECT_EQ("swipeV 10 at 80,120", listener.log[4]);
    EXPECT_EQ("release 80,120", listener.log[5]);
}

TEST_F(GesturesTest, SwipeExpiresAfterEightMotionlessFrames)
{
    struct Case
    {
        int idleFrames;
        bool swipe;
    } cases[] = {{6, true}, {7, false}, {8, false}};
    // The drag's own frame counts as the first tick, so seven idle frames make eight.
    for (const Case& c : cases)
    {
        // The same Gestures object serves all cases; the release at the end of each lets the next
        // start with a fresh press.
        listener.log.clear();
        press(100, 100);
        moveTo(90, 110);
        for (int i = 0; i < c.idleFrames; i++)
        {
            idle();
        }
        release();
        // Press, drag and release make three entries, so anything beyond them is a swipe.
        const bool swiped = listener.log.size() > 3;
        EXPECT_EQ(c.swipe, swiped) << c.idleFrames << " idle frames";
    }
}

TEST_F(GesturesTest, MovementsBelowTheThresholdAreMeasuredFromThePressPoint)
{
    gestures.setDragThreshold(5);
    press(10, 10);
    // The drag is refused, so the last position stays at 10 and the next movement is measured as
    // 16 - 10 = 6, above the threshold of 5.
    moveTo(13, 10); // 3 pixels: nothing
    moveTo(16, 10); // 6 pixels from the press point: a drag from there
    const std::vector<std::string> expected = {"press 10,10", "drag 10,10->16,10"};
    EXPECT_EQ(expected, listener.log);
}

TEST_F(GesturesTest, MovementOfHalfTheCoordinateRangeIsADrag)
{
    // A delta of -32768 is the one 16-bit value whose magnitude does not fit 16 bits.
    press(0, 0);
    // As a signed 16-bit coordinate 32768 is -32768, which is how the event reports it.
    moveTo(32768, 0);
    ASSERT_EQ(2u, listener.log.size());
    EXPECT_EQ("drag 0,0->-32768,0", listener.log[1]);
}
