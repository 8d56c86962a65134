/*
 * Checks the order of work within a frame and around a screen switch. The screens, the timer
 * widget, the transition and the application pass short words to note(), which adds them to the
 * running test's log. runFrame() plays the display's interrupts for one frame, and the tests
 * compare the log with the expected sequence.
 */
#include <support/UiTestEnvironment.hpp>
#include <gtest/gtest.h>
#include <hmi/transitions/NoTransition.hpp>

using namespace hmi;
using namespace hmi::test;

namespace
{
// Set only between the body of FrameTest's constructor and that of its destructor, so whatever
// happens while env is built or destroyed is not logged.
std::vector<std::string>* frameLog = nullptr;

void note(const std::string& what)
{
    if (frameLog)
    {
        frameLog->push_back(what);
    }
}

class Ticker : public PaintWidget
{
public:
    Ticker() : PaintWidget(9, Rect(0, 0, 1, 1)) {}
    virtual void handleTickEvent() { note("timer"); }
};

// A screen that notes what happens to it and records the areas it is asked to draw.
class LoggingScreen : public Screen
{
public:
    explicit LoggingScreen(const char* screenName) : name(screenName) {}
    virtual void draw(Rect& area) { drawn.push_back(area); }
    virtual void setupScreen() { note(name + " setup"); }
    virtual void tearDownScreen() { note(name + " teardown"); }
    virtual void afterTransition() { note(name + " afterTransition"); }
    virtual void handleTickEvent() { note(name + " tick"); }
    virtual void handleClickEvent(const ClickEvent&) { note("click"); }
    virtual void handleKeyEvent(uint8) { note("key"); }

    std::string name;
    std::vector<Rect> drawn;
};

// Carries out a pending switch the way the screen machinery does: new screen and
// transition, then the whole display invalidated.
class FrameApplication : public TestApplication
{
public:
    // This and the tick and draw overrides log first and then call the base, so the log shows the
    // order of the stages while their normal work still goes on.
    virtual void clearCachedAreas()
    {
        note("clear");
        TestApplication::clearCachedAreas();
    }
    virtual void handlePendingScreenTransition()
    {
        note("pending");
        // The pointer is cleared so that the switch happens once. The invalidation comes after the
        // frame's clearCachedAreas(), so it lasts until the draw of the same frame.
        if (pendingScreen)
        {
            setScreen(pendingScreen);
            setTransition(pendingTransition);
            pendingScreen = nullptr;
            invalidate();
        }
    }
    virtual void handleTickEvent()
    {
        note("tick");
        TestApplication::handleTickEvent();
    }
    virtual void drawCachedAreas()
    {
        note("draw");
        TestApplication::drawCachedAreas();
    }

    Screen* pendingScreen = nullptr;
    Transition* pendingTransition = nullptr;
};

class FrameTest : public ::testing::Test
{
protected:
    FrameTest() { frameLog = &log; }
    ~FrameTest() { frameLog = nullptr; }

    // The log is emptied first and so holds a single frame. The three calls follow the order of
    // the display's signals.
    void runFrame()
    {
        log.clear();
        env.hal.vSync();
        env.hal.backPorchExited();
        env.hal.frontPorchEntered();
    }

    std::vector<std::string> log;
    UiEnvironment<TestHAL, FrameApplication> env;
};

// The touch and the key are both waiting before the frame starts, yet they are delivered only
// after the ticks and before the draw.
TEST_F(FrameTest, FrameRunsClearSwitchTickInputDraw)
{
    LoggingScreen screen("main");
    TestApplication::setScreen(&screen);
    env.touch.press(10, 10);
    env.hal.pendingKey = 'k';
    runFrame();
    EXPECT_EQ(log,
              (std::vector<std::string>{"clear", "pending", "tick", "main tick", "click", "key", "draw"}));
}

TEST_F(FrameTest, SwitchIsDrawnWholeInItsFrameAndTickedFromTheNext)
{
    LoggingScreen screen("boot");
    NoTransition transition;
    Ticker ticker;
    env.app->pendingScreen = &screen;
    env.app->pendingTransition = &transition;
    env.app->registerTimerWidget(&ticker);

    runFrame();
    // The transition takes the first tick: no screen tick, no timer tick.
    EXPECT_EQ(log, (std::vector<std::string>{"clear", "pending", "tick", "draw"}));
    EXPECT_EQ(screen.drawn, (std::vector<Rect>{Rect(0, 0, 240, 320)}));

    screen.drawn.clear();
    runFrame();
    // The finished transition is wrapped up first, then the timer widgets tick, then the screen.
    EXPECT_EQ(log, (std::vector<std::string>{"clear", "pending", "tick", "boot afterTransition", "timer",
                                             "boot tick", "draw"}));
    EXPECT_TRUE(screen.drawn.empty());

    runFrame(); // the end of the transition is handled once
    EXPECT_EQ(log, (std::vector<std::string>{"clear", "pending", "tick", "timer", "boot tick", "draw"}));
}

class SlowTransition : public Transition
{
public:
    virtual void handleTickEvent()
    {
        note("transition tick");
        // Counts first and compares afterwards, so `done` turns true on the third tick.
        done = ++ticks == 3;
    }
    virtual void tearDown() { note("transition teardown"); }
    int ticks = 0;
};

// The transition has three frames to itself. Its end is noticed only in the fourth, where the
// screen is told before the transition is torn down, and ordinary ticks resume in that same frame.
TEST_F(FrameTest, NothingElseTicksWhileATransitionAnimates)
{
    LoggingScreen screen("next");
    SlowTransition transition;
    Ticker ticker;
    env.app->pendingScreen = &screen;
    env.app->pendingTransition = &transition;
    env.app->registerTimerWidget(&ticker);
    for (int frame = 0; frame < 3; frame++)
    {
        runFrame();
        EXPECT_EQ(log, (std::vector<std::string>{"clear", "pending", "tick", "transition tick", "draw"}))
            << frame;
    }
    runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"clear", "pending", "tick", "next afterTransition",
                                             "transition teardown", "timer", "next tick", "draw"}));
    runFrame(); // the end of a transition is handled once
    EXPECT_EQ(log, (std::vector<std::string>{"clear", "pending", "tick", "timer", "next tick", "draw"}));
}

// switchScreen() works outside a frame. The first call has no old screen to tear down; the second
// tears down the old one before the new one is set up, and drops the registered timer widgets so
// that none carries over.
TEST_F(FrameTest, SwitchScreenTearsDownClearsTimersAndDrawsAtOnce)
{
    LoggingScreen first("first"), second("second");
    Ticker ticker;
    env.app->switchScreen(&first);
    EXPECT_EQ(log, (std::vector<std::string>{"first setup"}));
    EXPECT_EQ(first.drawn, (std::vector<Rect>{Rect(0, 0, 240, 320)}));
    EXPECT_TRUE(env.hal.isClientDirty()); // drawn and flushed outside the frame's draw

    env.app->registerTimerWidget(&ticker);
    log.clear();
    env.app->switchScreen(&second);
    EXPECT_EQ(log, (std::vector<std::string>{"first teardown", "second setup"}));
    EXPECT_EQ(Application::getCurrentScreen(), &second);
    EXPECT_EQ(env.app->getNumberOfActiveTimerWidgets(), 0);
    EXPECT_EQ(second.drawn, (std::vector<Rect>{Rect(0, 0, 240, 320)}));
}

TEST(FrameDeathTest, SwitchToNullScreenFails)
{
    UiEnvironment<> env;
    // The failed assertion ends the process, so EXPECT_DEATH makes the call in a child process and
    // matches its error output.
    EXPECT_DEATH(env.app->switchScreen(nullptr), literally("Assertion failed: newScreen,"));
}

} // namespace
