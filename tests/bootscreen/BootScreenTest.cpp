// Start-up of the application and its boot screen, run the way the simulator runs them: the
// generic start-up builds the HAL (here a test HAL with memory frame buffers), the heap and
// the application once for the whole program; the tests then drive the HAL's frame cycle.
// Each test starts from a freshly built boot screen, so the tests run alone or together.

#include <simulator/HmiInit.hpp>
#include <gui/bootscreen_screen/BootScreenView.hpp>
#include <gui/common/FrontendHeap.hpp>
#include <hmi/Color.hpp>
#include <hmi/canvas_widget_renderer/CanvasWidgetRenderer.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <hmi/widgets/Box.hpp>
#include <hmi/widgets/Image.hpp>
#include <hmi/widgets/canvas/Circle.hpp>
#include <hmi/widgets/canvas/PainterRGB565.hpp>
#include <images/BitmapDatabase.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>
#include <simulator/mainBase.hpp>
#include <support/TestHAL.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <support/DeathText.hpp>

using hmi::test::literally;

using namespace hmi;

namespace
{
NoDMA bootDma; // not "dma": inside a HAL subclass that name is the HAL's own member
test::ScriptedTouchController touchPanel;
test::TestHAL* hal = nullptr;

const int CENTER_X = 120; // display coordinates of the arc's centre
const int CENTER_Y = 160;
const Rect LOGO(45, 146, 150, 29);

/// What start-up left behind, taken before any frame runs.
struct StateAfterStartup
{
    Screen* screen;
    Presenter* presenter;
    const GenericCallback<>* pending;
    bool pendingIsValid;
    ModelListener* modelListener;
    DisplayOrientation requestedOrientation;
    bool orientationChangePending;
    bool touchInitialized;
} afterStartup;

class Startup : public ::testing::Environment
{
public:
    void SetUp() override
    {
        HAL& h = hmi_generic_init<test::TestHAL>(bootDma, setupLCD(), touchPanel, 240, 320, nullptr, 0, 0);
        hal = static_cast<test::TestHAL*>(&h);
        hal->useBuffers(false);

        FrontendApplication& app = FrontendHeap::getInstance().app;
        afterStartup.screen = Application::getCurrentScreen();
        afterStartup.presenter = app.getCurrentPresenter();
        afterStartup.pending = app.getPendingScreenTransition();
        afterStartup.pendingIsValid = afterStartup.pending && afterStartup.pending->isValid();
        afterStartup.modelListener = FrontendHeap::getInstance().model.getModelListener();
        afterStartup.requestedOrientation = hal->requested();
        afterStartup.orientationChangePending = hal->orientationChangePending();
        afterStartup.touchInitialized = touchPanel.initialized;
    }
};
::testing::Environment* const startup = ::testing::AddGlobalTestEnvironment(new Startup);

void frame()
{
    hal->vSync();
    hal->backPorchExited();
    hal->frontPorchEntered();
}

FrontendApplication& app()
{
    return FrontendHeap::getInstance().app;
}

/// Runs the frame that builds a new boot screen: the first frame after start-up, or a
/// restart of the start screen when one is already shown.
void freshBootScreen()
{
    if (Application::getCurrentScreen())
    {
        app().changeToStartScreen();
    }
    frame();
}

/// The boot screen's widgets, found through its tree: background, logo, arc, bottom to top.
struct BootWidgets
{
    Box* background = nullptr;
    Image* logo = nullptr;
    Circle* arc = nullptr;
    Drawable* rest = nullptr;
};

BootWidgets widgetsOf(Screen* screen)
{
    BootWidgets w;
    Drawable* d = screen->getRootContainer().getFirstChild();
    w.background = dynamic_cast<Box*>(d);
    d = d ? d->getNextSibling() : nullptr;
    w.logo = dynamic_cast<Image*>(d);
    d = d ? d->getNextSibling() : nullptr;
    w.arc = dynamic_cast<Circle*>(d);
    w.rest = d ? d->getNextSibling() : nullptr;
    return w;
}

int normalized(int degrees)
{
    return ((degrees % 360) + 360) % 360;
}

/// Checks the whole display against the boot screen with its arc starting at `start`
/// degrees: black everywhere except the logo and the 10-degree ring segment; the ring's
/// inner part is fully white, its anti-aliased rim and round caps may be anything.
void expectBootScreenPixels(const std::vector<uint16>& fb, int start)
{
    int mismatches = 0;
    for (int y = 0; y < 320 && mismatches < 5; y++)
    {
        for (int x = 0; x < 240 && mismatches < 5; x++)
        {
            if (LOGO.intersect(x, y))
            {
                continue;
            }
            const double dx = x + 0.5 - CENTER_X;
            const double dy = y + 0.5 - CENTER_Y;
            const double d = std::sqrt(dx * dx + dy * dy);
            double angle = std::atan2(dx, -dy) * 180.0 / 3.14159265358979;
            angle = std::fmod(angle - start + 720.0, 360.0); // 0 at the arc's start
            const uint16 pixel = fb[y * 240 + x];
            const bool insideArc = d > 96.5 && d < 103.5 && angle > 1.0 && angle < 9.0;
            const bool nearArc = d > 93.0 && d < 107.0 && (angle < 14.0 || angle > 356.0);
            if (insideArc && pixel != 0xFFFF)
            {
                ADD_FAILURE() << "arc pixel (" << x << ", " << y << ") is " << std::hex << pixel;
                mismatches++;
            }
            else if (!nearArc && pixel != 0)
            {
                ADD_FAILURE() << "background pixel (" << x << ", " << y << ") is " << std::hex << pixel;
                mismatches++;
            }
        }
    }
}
} // namespace

TEST(StartupTest, BeforeTheFirstFrameNoScreenExistsAndTheBootScreenIsPending)
{
    EXPECT_EQ(nullptr, afterStartup.screen);
    EXPECT_EQ(nullptr, afterStartup.presenter);
    EXPECT_NE(nullptr, afterStartup.pending) << "the start screen is requested by the heap";
    EXPECT_TRUE(afterStartup.pendingIsValid);
    EXPECT_EQ(nullptr, afterStartup.modelListener);
    EXPECT_EQ(ORIENTATION_PORTRAIT, afterStartup.requestedOrientation);
    EXPECT_TRUE(afterStartup.orientationChangePending) << "applied by the first tick, not before";
    EXPECT_TRUE(afterStartup.touchInitialized) << "the HAL was initialised";
}

TEST(StartupTest, HeapAndHalAreBuiltOnce)
{
    FrontendHeap& heap = FrontendHeap::getInstance();
    EXPECT_EQ(&heap, &FrontendHeap::getInstance());
    EXPECT_EQ(static_cast<Application*>(&heap.app), Application::getInstance());
    EXPECT_EQ(&heap.app, &heap.frontendApplication);
    EXPECT_EQ(&heap.views, &heap.screenStorage);
    EXPECT_EQ(&heap.presenters, &heap.presenterStorage);
    EXPECT_EQ(&heap.transitions, &heap.transitionStorage);

    test::ScriptedTouchController otherTouch;
    HAL& again = getHAL<test::TestHAL>(bootDma, setupLCD(), otherTouch, 320, 240);
    EXPECT_EQ(static_cast<HAL*>(hal), &again) << "later calls return the first HAL";
    EXPECT_EQ(240, HAL::DISPLAY_WIDTH);
    EXPECT_EQ(320, HAL::DISPLAY_HEIGHT);
    EXPECT_EQ(static_cast<HAL*>(hal), HAL::getInstance());
}

TEST(BootScreenTest, FirstFrameBuildsTheBootScreenInTheHeapAndDrawsItWhole)
{
    freshBootScreen();

    FrontendHeap& heap = FrontendHeap::getInstance();
    Screen* screen = Application::getCurrentScreen();
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(heap.views.element(0), static_cast<void*>(screen));
    EXPECT_NE(nullptr, dynamic_cast<BootScreenView*>(screen));
    Presenter* presenter = app().getCurrentPresenter();
    EXPECT_EQ(heap.presenters.element(0), static_cast<void*>(presenter));
    BootScreenPresenter* bootPresenter = dynamic_cast<BootScreenPresenter*>(presenter);
    ASSERT_NE(nullptr, bootPresenter);
    EXPECT_EQ(static_cast<ModelListener*>(bootPresenter), heap.model.getModelListener());
    EXPECT_EQ(&heap.model, bootPresenter->getModel());
    EXPECT_EQ(nullptr, app().getPendingScreenTransition());

    BootWidgets w = widgetsOf(screen);
    ASSERT_NE(nullptr, w.background);
    ASSERT_NE(nullptr, w.logo);
    ASSERT_NE(nullptr, w.arc);
    EXPECT_EQ(nullptr, w.rest) << "three widgets only";

    EXPECT_EQ(Rect(0, 0, 240, 320), w.background->getRect());
    EXPECT_EQ(Color::getColorFromRGB(0, 0, 0), static_cast<uint32>(w.background->getColor()));
    EXPECT_EQ(255, w.background->getAlpha());

    EXPECT_EQ(Rect(45, 146, 150, 29), w.logo->getRect());
    EXPECT_EQ(BITMAP_NORVAX_ID, w.logo->getBitmap().getId());

    EXPECT_EQ(Rect(0, 40, 240, 240), w.arc->getRect());
    EXPECT_EQ(0, w.arc->getArcStart()) << "the arc does not turn in the frame of the switch";
    EXPECT_EQ(10, w.arc->getArcEnd());
    EXPECT_EQ(10, w.arc->getCapPrecision());
    EXPECT_EQ(5, w.arc->getPrecision());
    // Centre (120, 120), radius 100 and line width 10 together give this bounding box.
    EXPECT_EQ(Rect(114, 14, 29, 13), w.arc->getMinimalRect());
    const PainterRGB565* painter = dynamic_cast<const PainterRGB565*>(&w.arc->getPainter());
    ASSERT_NE(nullptr, painter);
    EXPECT_EQ(Color::getColorFromRGB(255, 255, 255), static_cast<uint32>(painter->getColor()));

    // The renderer works in the screen's own 3600 bytes.
    EXPECT_EQ(3600u, CanvasWidgetRenderer::getOutlineBufferSize());
    const char* buffer = static_cast<const char*>(CanvasWidgetRenderer::getOutlineBuffer());
    const char* viewBegin = reinterpret_cast<const char*>(screen);
    EXPECT_TRUE(buffer >= viewBegin && buffer + 3600 <= viewBegin + sizeof(BootScreenView));

    expectBootScreenPixels(hal->buffer0, 0);
    // The logo's opaque core is painted by the logo, not left black.
    EXPECT_NE(0, hal->buffer0[(LOGO.y + 14) * 240 + LOGO.x + 123]);
}

TEST(BootScreenTest, EveryTickTurnsTheArcByThreeDegreesAndRedrawsOnlyItsEnds)
{
    freshBootScreen();
    Circle* arc = widgetsOf(Application::getCurrentScreen()).arc;
    ASSERT_NE(nullptr, arc);

    // The screen's first tick comes with the frame after the switch.
    frame();
    EXPECT_EQ(3, arc->getArcStart());
    EXPECT_EQ(13, arc->getArcEnd());
    // The strips the arc leaves (0..5 degrees) and enters (10..13), in display coordinates.
    const Rect leaves(114, 54, 20, 12);
    const Rect enters(131, 55, 17, 13);
    Rect drawn;
    int32 drawnArea = 0;
    const Vector<Rect, 8>& areas = app().getCachedAreas();
    for (uint16 i = 0; i < areas.size(); i++)
    {
        drawn.expandToFit(areas[i]);
        drawnArea += areas[i].area();
    }
    EXPECT_TRUE(drawn.includes(leaves) && drawn.includes(enters));
    EXPECT_LE(drawnArea, leaves.area() + enters.area()) << "only the strips at the arc's ends are redrawn";
    expectBootScreenPixels(hal->buffer0, 3);

    for (int n = 2; n <= 150; n++)
    {
        frame();
        const int start = arc->getArcStart();
        const int end = arc->getArcEnd();
        ASSERT_EQ(normalized(3 * n), normalized(start)) << "after tick " << n;
        ASSERT_EQ(10, normalized(end - start)) << "after tick " << n;
    }
    expectBootScreenPixels(hal->buffer0, normalized(3 * 150));
}

TEST(BootScreenTest, RequestingTheStartScreenAgainRebuildsItFromTheStart)
{
    freshBootScreen();
    const std::vector<uint16> firstFrame = hal->buffer0;
    for (int i = 0; i < 20; i++)
    {
        frame();
    }
    ASSERT_EQ(60, widgetsOf(Application::getCurrentScreen()).arc->getArcStart());

    app().changeToStartScreen();
    app().changeToStartScreen();
    frame();

    Circle* arc = widgetsOf(Application::getCurrentScreen()).arc;
    ASSERT_NE(nullptr, arc);
    EXPECT_EQ(0, arc->getArcStart());
    EXPECT_EQ(10, arc->getArcEnd());
    EXPECT_TRUE(CanvasWidgetRenderer::hasBuffer()) << "the new screen set the cell buffer up again";
    EXPECT_TRUE(firstFrame == hal->buffer0) << "the restarted screen looks exactly like the first one";

    frame();
    EXPECT_EQ(3, arc->getArcStart());
}

namespace
{
/// The simulator HAL without a window: sdl_init answers as told. It puts the previous HAL
/// singleton back when it goes.
class WindowlessHAL : public HALSDL2
{
public:
    WindowlessHAL(HAL* previousHAL, bool sdlWorks)
        : HALSDL2(bootDma, setupLCD(), touchPanel, 240, 320), previous(previousHAL), works(sdlWorks)
    {
    }
    ~WindowlessHAL() { instance = previous; }

    virtual bool sdl_init(int, char**)
    {
        sdlInitCalls++;
        return works;
    }

    float vsyncInterval() const { return getVsyncInterval(); }

    int sdlInitCalls = 0;

private:
    HAL* previous;
    bool works;
};
} // namespace

namespace
{
void setUpWindowless(bool sdlWorks)
{
    WindowlessHAL sim(HAL::getInstance(), sdlWorks);
    char program[] = "norvax_simulator";
    char* argv[] = {program, nullptr};
    setupSimulator(1, argv, sim);
}
} // namespace

TEST(SimulatorSetupTest, SetsTheFrameIntervalAndTitleThenOpensTheWindow)
{
    WindowlessHAL sim(HAL::getInstance(), true);
    EXPECT_FLOAT_EQ(30.0f, sim.vsyncInterval()) << "the simulator HAL's own default";

    char program[] = "norvax_simulator";
    char* argv[] = {program, nullptr};
    setupSimulator(1, argv, sim);
    EXPECT_FLOAT_EQ(16.6667f, sim.vsyncInterval());
    EXPECT_STREQ("MyApplication", HALSDL2::getWindowTitle());
    EXPECT_EQ(1, sim.sdlInitCalls);
}

TEST(SimulatorSetupDeathTest, FailedSdlInitialisationStopsTheProgram)
{
    EXPECT_DEATH(setUpWindowless(false), literally("sdl_init_result && \"Error during SDL initialization\""));
}
