/*
 * Exercises the application's set of timer widgets: repeated registration, removal, reuse of dead
 * entries, and changes made from inside a tick. Test widgets count their ticks and can run a hook
 * in the middle of a round, which is how the set gets modified while it is being iterated. Tests
 * drive the set directly with a tick followed by a compaction, except for one that goes through
 * the application's own tick handler to check the order relative to the screen.
 */
#include <support/UiTestEnvironment.hpp>
#include <functional>
#include <gtest/gtest.h>

using namespace hmi;
using namespace hmi::test;

namespace
{
class Counter : public PaintWidget
{
public:
    Counter() : PaintWidget(1, Rect(0, 0, 1, 1)) {}
    virtual void handleTickEvent()
    {
        ticks++;
        // Calling an empty std::function throws, so the hook runs only when a test has set one.
        // The tick is already counted by then.
        if (onTick)
        {
            onTick();
        }
    }
    int ticks = 0;
    std::function<void()> onTick;
};

class TimerWidgetsTest : public ::testing::Test
{
protected:
    TimerWidgetsTest() : timers(env.app->timers()) {}

    void tickFrame()
    {
        timers.tickActive();
        timers.compact();
    }

    // Must stay declared before timers: members are constructed in declaration order, and the
    // initializer of timers calls through env.app.
    UiEnvironment<> env;
    Application::TimerWidgets& timers;
    // More widgets than the 32 the set accepts, so tests have spares for additions to a full set.
    Counter widgets[40];
};

TEST_F(TimerWidgetsTest, RegistrationsAreCounted)
{
    Counter& a = widgets[0];
    Counter& b = widgets[1];
    timers.add(&a);
    timers.add(&a);
    timers.add(&b);
    EXPECT_EQ(timers.getCounter(&a), 2);
    EXPECT_EQ(timers.getNumberOfActiveTimerWidgets(), 2);
    tickFrame();
    EXPECT_EQ(a.ticks, 1); // once per frame, however often registered

    timers.remove(&a);
    tickFrame();
    // One of two registrations is left after the removal, which is enough to keep the widget
    // ticking.
    EXPECT_EQ(a.ticks, 2);
    timers.remove(&a);
    timers.remove(&a);          // no longer registered: ignored
    timers.remove(&widgets[5]); // never registered: ignored
    tickFrame();
    EXPECT_EQ(a.ticks, 2);
    EXPECT_EQ(b.ticks, 3);
    EXPECT_EQ(timers.getCounter(&a), 0);
    EXPECT_EQ(timers.size(), 1); // the dead entry is gone after compaction

    timers.clear();
    tickFrame();
    EXPECT_EQ(b.ticks, 3);
}

TEST_F(TimerWidgetsTest, FullSetReusesDeadSlots)
{
    for (int i = 0; i < 32; i++)
    {
        timers.add(&widgets[i]);
    }
    timers.remove(&widgets[3]);
    timers.add(&widgets[32]); // compacts first
    EXPECT_EQ(timers.size(), 32);
    EXPECT_EQ(timers.getCounter(&widgets[32]), 1);
    tickFrame();
    for (int i = 0; i <= 32; i++)
    {
        EXPECT_EQ(widgets[i].ticks, i == 3 ? 0 : 1) << i;
    }
}

TEST_F(TimerWidgetsTest, CompactionDuringTicksKeepsTheIterationOnTheSameWidget)
{
    for (int i = 0; i < 32; i++)
    {
        timers.add(&widgets[i]);
    }
    // Widget 10 unregisters one widget before it, one after it and itself, then registers two
    // new ones: the first add finds the set full and compacts it in the middle of the round.
    widgets[10].onTick = [&]
    {
        timers.remove(&widgets[4]);
        timers.remove(&widgets[20]);
        timers.remove(&widgets[10]);
        timers.add(&widgets[33]);
        timers.add(&widgets[34]);
    };
    tickFrame();
    for (int i = 0; i < 32; i++)
    {
        // Widget 4 had its turn before the hook removed it; widget 20 had not. Closing the gaps of
        // 4 and 10 moves widget 11 from index 11 to 9, so a round that simply went on at index 11
        // would skip widgets 11 and 12.
        EXPECT_EQ(widgets[i].ticks, i == 20 ? 0 : 1) << "widget " << i;
    }
    EXPECT_EQ(widgets[33].ticks, 0); // added during the round: next frame
    EXPECT_EQ(widgets[34].ticks, 0);
    // 32 entries less the three removed leave 29, plus the two added make 31.
    EXPECT_EQ(timers.size(), 31);

    widgets[10].onTick = nullptr;
    tickFrame();
    EXPECT_EQ(widgets[33].ticks, 1);
    EXPECT_EQ(widgets[34].ticks, 1);
    EXPECT_EQ(widgets[4].ticks, 1);
    EXPECT_EQ(widgets[10].ticks, 1);
    EXPECT_EQ(widgets[11].ticks, 2);
}

TEST_F(TimerWidgetsTest, ClearDuringTicksEndsTheRound)
{
    timers.add(&widgets[0]);
    timers.add(&widgets[1]);
    timers.add(&widgets[2]);
    widgets[0].onTick = [&]
    {
        timers.clear();
        timers.add(&widgets[5]);
        timers.add(&widgets[6]);
    };
    tickFrame();
    EXPECT_EQ(widgets[1].ticks, 0);
    // After the clear, widget 6 is the second entry, just where the round would look next, so the
    // round has to end rather than carry on with the new contents.
    EXPECT_EQ(widgets[5].ticks + widgets[6].ticks, 0);
}

TEST_F(TimerWidgetsTest, ApplicationTickRunsTimersBeforeTheScreen)
{
    TestScreen screen;
    TestApplication::setScreen(&screen);
    // The order can only be seen from inside the widget's tick: once handleTickEvent() returns,
    // both counts are 1 either way.
    widgets[0].onTick = [&] { EXPECT_EQ(screen.ticks, 0); };
    env.app->registerTimerWidget(&widgets[0]);
    EXPECT_EQ(env.app->getTimerWidgetCountForDrawable(&widgets[0]), 1);
    env.app->handleTickEvent();
    EXPECT_EQ(widgets[0].ticks, 1);
    EXPECT_EQ(screen.ticks, 1);
    env.app->unregisterTimerWidget(&widgets[0]);
    env.app->handleTickEvent();
    EXPECT_EQ(widgets[0].ticks, 1);
}

TEST_F(TimerWidgetsTest, ThirtyThirdWidgetFails)
{
    for (int i = 0; i < 32; i++)
    {
        timers.add(&widgets[i]);
    }
    EXPECT_DEATH(timers.add(&widgets[32]), literally("widgets.size() < MAX_TIMER_WIDGETS"));
}

TEST_F(TimerWidgetsTest, TwoHundredFiftySixthRegistrationFails)
{
    for (int i = 0; i < 255; i++)
    {
        timers.add(&widgets[0]);
    }
    // The assertion demands a count below 255 before adding, so the 255th registration still
    // passes and the next one aborts.
    EXPECT_EQ(timers.getCounter(&widgets[0]), 255);
    EXPECT_DEATH(timers.add(&widgets[0]),
                 literally("counters[i] < 255 && \"TimerWidget registered too many times\""));
}

} // namespace
