// The main loop's frame pacing, driven by a fake clock: vertical syncs per elapsed interval,
// one tick per frame step, catch-up after a stall, sleeping, and single-stepping.

#include "SimulatorFixture.hpp"

namespace hmi
{
namespace test
{
namespace
{
/// Records, for every tick, how many vertical syncs were raised since the previous one.
class PacedHAL : public OpenHALSDL2
{
public:
    // The first entry of syncsPerTick counts from zero, because lastCount starts at 0.
    PacedHAL(DMA_Interface& dmaInterface, LCD& display, SDL2TouchController& tc)
        : OpenHALSDL2(dmaInterface, display, tc), lastCount(0)
    {
    }

    // Does not call the base class's tick, so a tick here just counts and runs the test's hook.
    virtual void tick()
    {
        // The count wraps at 256, and the cast back to uint8 keeps the difference right across the
        // wrap: from 250 to 1 the int result is -249, which becomes 7.
        const uint8 count = getVSyncCount();
        syncsPerTick.push_back(static_cast<uint8>(count - lastCount));
        lastCount = count;
        // An unset hook is skipped. The entry is pushed first, so the hook receives the tick's
        // number starting at 1.
        if (onTick)
        {
            onTick(syncsPerTick.size());
        }
    }

    int totalSyncs() const
    {
        int sum = 0;
        for (int n : syncsPerTick)
        {
            sum += n;
        }
        return sum;
    }

    std::vector<int> syncsPerTick;
    std::function<void(size_t)> onTick;

private:
    uint8 lastCount;
};

class HALSDL2LoopTest : public ::testing::Test
{
protected:
    HALSDL2LoopTest() : hal(dma, lcd, tc) {}

    void SetUp() override
    {
        ensureOffscreenSDL();
        // Single-stepping and stopping are set through static calls on HALSDL2, so they outlive a
        // fixture and are reset both before and after each test.
        resetProcessState();
        hal.setVsyncInterval(16.6667f);
    }

    void TearDown() override { resetProcessState(); }

    // The clock lives on the test's stack while hal lives on in the fixture, so the pointer is
    // taken out again once the loop returns.
    void run(FakeClock& clock)
    {
        hal.setClock(&clock);
        hal.taskEntry();
        hal.setClock(0);
    }

    // Declared before hal, whose constructor takes references to these three; members are built in
    // the order of declaration.
    NoDMA dma;
    LCD16bpp lcd;
    SDL2TouchController tc;
    PacedHAL hal;
};

TEST_F(HALSDL2LoopTest, VerticalSyncsFollowTheWallClockWithFractionalIntervals)
{
    // 60 intervals of 16.6667 ms take 1000.002 ms.
    const struct
    {
        // 1000 / 16.6667 is 59.9999, so the 60th sync is not yet due at 1000 ms but is at 1001 ms.
        // An interval cut to 16 ms would give 62 syncs in that second, one rounded to 17 ms would
        // give 58.
        uint32 ms;
        int syncs;
    } cases[] = {{16, 0}, {17, 1}, {1000, 59}, {1001, 60}, {2001, 120}};
    for (const auto& c : cases)
    {
        PacedHAL fresh(dma, lcd, tc);
        fresh.setVsyncInterval(16.6667f);
        FakeClock clock(c.ms);
        fresh.setClock(&clock);
        fresh.taskEntry();
        EXPECT_EQ(c.syncs, fresh.totalSyncs()) << c.ms << " ms";
        // A loop that is never late ticks once per sync.
        EXPECT_EQ(static_cast<size_t>(c.syncs), fresh.syncsPerTick.size()) << c.ms << " ms";
    }
}

TEST_F(HALSDL2LoopTest, EventsDelayFramesAndTheStallIsCaughtUpInSyncsNotTicks)
{
    FakeClock clock;
    hal.onTick = [&](size_t n)
    {
        if (n == 1)
        {
            // A flood of events while 117 ms pass: the loop handles them before any frame.
            for (int i = 0; i < 20; i++)
            {
                SDL_Event e;
                SDL_zero(e);
                e.type = SDL_USEREVENT;
                SDL_PushEvent(&e);
            }
            // The first tick comes at 17 ms, so the clock now reads 134 ms. That is 8 whole
            // intervals (133.3 ms), one of them already counted, which leaves 7 for the second
            // tick.
            clock.now += 117;
        }
        else
        {
            HALSDL2::stopApplication();
        }
    };
    run(clock);
    ASSERT_EQ(2u, hal.syncsPerTick.size());
    EXPECT_EQ(1, hal.syncsPerTick[0]);
    EXPECT_EQ(7, hal.syncsPerTick[1]);
}

TEST_F(HALSDL2LoopTest, SleepsUntilTheNextFrameIsDueSoItWakesOncePerFrame)
{
    FakeClock clock(60);
    run(clock);
    // 0 -> 17 ms (16.6667 rounded up): frame, 0.3333 left; 17 -> 34 (16.3333 rounded up): frame.
    // 34 -> 50 or 51: frame; then only the sleeps at the end of the fake time remain.
    ASSERT_EQ(3u, hal.syncsPerTick.size());
    ASSERT_GE(clock.delays.size(), 3u);
    EXPECT_EQ(17u, clock.delays[0]);
    EXPECT_EQ(17u, clock.delays[1]);
    // The third frame is due at 50.0001 ms. Seen from 34 ms that rounds up to 16 or 17 depending
    // on float precision, hence the lower bound instead of an exact value.
    EXPECT_GE(clock.delays[2], 16u) << "no 1 ms wake-up before a frame";
}

TEST_F(HALSDL2LoopTest, PausedLoopWaitsForAnEventInsteadOfWakingEveryInterval)
{
    HALSDL2::setSingleStepping(true);
    FakeClock clock(1000);
    run(clock);
    EXPECT_TRUE(hal.syncsPerTick.empty());
    // Waking at every interval would take about 60 sleeps in these 1000 ms.
    EXPECT_LE(clock.delays.size(), 5u) << "a paused second needs no wake-up per frame";
}

TEST_F(HALSDL2LoopTest, SingleSteppingRunsExactlyTheAllowedFramesAndDropsPausedTime)
{
    const struct
    {
        uint16 steps;
        size_t ticks;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}};
    for (const auto& c : cases)
    {
        PacedHAL fresh(dma, lcd, tc);
        fresh.setVsyncInterval(16.6667f);
        HALSDL2::setSingleStepping(true);
        HALSDL2::singleStep(c.steps);
        // A second holds 59 whole intervals, far more than the largest case's 3 steps, so the
        // allowance and not the time limits the ticks.
        FakeClock clock(1000);
        fresh.setClock(&clock);
        fresh.taskEntry();
        EXPECT_EQ(c.ticks, fresh.syncsPerTick.size()) << c.steps << " steps";
        for (int syncs : fresh.syncsPerTick)
        {
            EXPECT_EQ(1, syncs) << "paused intervals must not be caught up";
        }
    }
}

TEST_F(HALSDL2LoopTest, IntervalWithoutLengthIsAProgrammingError)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    for (float ms : {0.0f, -16.0f})
    {
        // The statement runs in a child process, so hal in this process keeps its interval. The
        // expected text is matched as a regular expression against the child's error output.
        EXPECT_DEATH(hal.setVsyncInterval(ms), "ms > 0.0f && \"Vsync interval must be positive\"") << ms;
    }
}

TEST_F(HALSDL2LoopTest, SteppingKeysAllowFramesOnlyWhileSingleStepping)
{
    // Not single-stepping yet, so this release must leave the allowance at 0.
    hal.handleEvent(keyRelease(SDLK_F10));
    EXPECT_EQ(0, hal.pacer.getAllowedSteps());
    hal.handleEvent(keyRelease(SDLK_F9));
    EXPECT_TRUE(HALSDL2::isSingleStepping());
    hal.handleEvent(keyRelease(SDLK_F10));
    hal.handleEvent(keyRelease(SDLK_F10));
    EXPECT_EQ(2, hal.pacer.getAllowedSteps());
    // F9 toggles the mode; leaving it also discards the two steps that were allowed but not run.
    hal.handleEvent(keyRelease(SDLK_F9));
    EXPECT_FALSE(HALSDL2::isSingleStepping());
    EXPECT_EQ(0, hal.pacer.getAllowedSteps());
}

TEST_F(HALSDL2LoopTest, QuitEscapeAndWindowCloseEndTheLoop)
{
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    SDL_Event close;
    SDL_zero(close);
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    const SDL_Event events[] = {quit, close, keyRelease(SDLK_ESCAPE)};
    for (const SDL_Event& e : events)
    {
        resetProcessState();
        PacedHAL fresh(dma, lcd, tc);
        // SDL_PushEvent takes a pointer to a non-const event, and the array is const.
        SDL_Event copy = e;
        SDL_PushEvent(&copy);
        // With 100 s of fake time, a loop that missed the event would leave ticks and sleeps
        // behind. Both lists staying empty shows that it ended before its first wait.
        FakeClock clock(100000);
        fresh.setClock(&clock);
        fresh.taskEntry();
        EXPECT_TRUE(fresh.syncsPerTick.empty()) << "event type " << e.type;
        EXPECT_TRUE(clock.delays.empty());
    }
}
} // namespace
} // namespace test
} // namespace hmi
