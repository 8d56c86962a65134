// The deferred screen switch of the model-view-presenter machinery, driven through the HAL's
// frame cycle with small screens of our own that record what happens to them.

#include <common/Partition.hpp>
#include <hmi/Callback.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <hmi/hal/TouchController.hpp>
#include <hmi/transitions/NoTransition.hpp>
#include <hmi/widgets/Widget.hpp>
#include <mvp/MVPApplication.hpp>
#include <mvp/View.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>

#include <gtest/gtest.h>

#include <support/DeathText.hpp>

#include <string>
#include <vector>

using namespace hmi;
using hmi::test::literally;

namespace
{
// Written by the constructors, destructors and hooks of the screens, presenters and transitions
// below, so the order of the entries is the order of the calls.
std::vector<std::string> events;

void record(const std::string& what)
{
    events.push_back(what);
}

// Compares whole entries: "A.tick" does not count "T.tick".
int count(const std::string& what)
{
    int n = 0;
    for (const std::string& e : events)
    {
        n += e == what ? 1 : 0;
    }
    return n;
}

// The interrupt hooks are empty, so the display cycle advances only when a test calls frame().
class FrameHAL : public HAL
{
public:
    FrameHAL(DMA_Interface& dmaInterface, LCD& lcd, TouchController& tc)
        : HAL(dmaInterface, lcd, tc, 240, 320)
    {
        setFrameBufferStartAddresses(frameBuffer, 0, 0);
    }
    // In a const method the member array is const, hence the cast to the writable pointer the
    // interface asks for.
    virtual uint16* getTFTFrameBuffer() const { return const_cast<uint16*>(frameBuffer); }
    virtual void setTFTFrameBuffer(uint16*) {}
    virtual void configureInterrupts() {}
    virtual void enableInterrupts() {}
    virtual void disableInterrupts() {}
    virtual void enableLCDControllerInterrupt() {}

    /// One display frame as the platform raises it.
    void frame()
    {
        // The calls run on the test's own thread, so switching, ticking and drawing are done when
        // frame() returns and a test can check events at once.
        vSync();
        backPorchExited();
        frontPorchEntered();
    }

private:
    // 240 * 320 = 76800 pixels of two bytes, 153600 bytes inside the object; the fixture creates
    // it with new rather than on the stack.
    uint16 frameBuffer[240 * 320];
};

class NoTouch : public TouchController
{
public:
    virtual void init() {}
    virtual bool sampleTouch(int32&, int32&) { return false; }
};

/// An opaque leaf that remembers the areas drawn of it and how often it was ticked.
class Probe : public Widget
{
public:
    // Grows to the rectangle enclosing the areas drawn so far, so drawing in several pieces still
    // adds up to the full 240 x 320.
    virtual void draw(const Rect& area) const { drawn.expandToFit(area); }
    virtual Rect getSolidRect() const { return Rect(0, 0, getWidth(), getHeight()); }
    virtual void handleTickEvent() { ticks++; }

    mutable Rect drawn;
    int ticks = 0;
};

class TestModel;

// Presenter side of the two-way link to the model. The tests expect a switch to set both ends: the
// listener's model and the model's listener.
class TestListener
{
public:
    virtual ~TestListener() {}
    void bind(TestModel* m) { model = m; }
    TestModel* model = nullptr;
};

class TestModel
{
public:
    void bind(TestListener* l) { listener = l; }
    TestListener* listener = nullptr;
};

/// A screen named `Name`, with one full-screen probe that is also a timer widget.
template <char Name> class TestPresenter;

// Each letter gives a separate type with its own lastBuilt, but the same layout, so A and B can
// take turns in one storage slot.
template <char Name> class TestView : public View<TestPresenter<Name>>
{
public:
    TestView()
    {
        record(std::string(1, Name) + "()");
        probe.setPosition(0, 0, 240, 320);
        // The base class depends on the template parameter, so an inherited member is found only
        // through this->.
        this->add(probe);
        lastBuilt = this;
    }
    virtual ~TestView() { record("~" + std::string(1, Name)); }
    virtual void setupScreen()
    {
        record(std::string(1, Name) + ".setupScreen");
        // Nothing in this class unregisters the probe again. The switch itself has to drop the
        // registration, which the second test checks.
        Application::getInstance()->registerTimerWidget(&probe);
    }
    virtual void afterTransition() { record(std::string(1, Name) + ".afterTransition"); }
    virtual void tearDownScreen() { record(std::string(1, Name) + ".tearDownScreen"); }
    virtual void handleTickEvent() { record(std::string(1, Name) + ".tick"); }

    TestPresenter<Name>* getPresenter() const { return this->presenter; }

    Probe probe;
    // Set by the constructor and not cleared by the destructor: after a switch away it is good
    // only for comparing addresses.
    static TestView* lastBuilt;
};
template <char Name> TestView<Name>* TestView<Name>::lastBuilt = nullptr;

template <char Name> class TestPresenter : public Presenter, public TestListener
{
public:
    // Needs a finished view, hence "A()" before "PA()" in the log. On a switch the view is
    // destroyed first ("~A", then "~PA"), so the destructor must not touch the view reference.
    explicit TestPresenter(TestView<Name>& v) : view(v) { record("P" + std::string(1, Name) + "()"); }
    virtual ~TestPresenter() { record("~P" + std::string(1, Name)); }
    virtual void activate() { record("P" + std::string(1, Name) + ".activate"); }
    virtual void deactivate() { record("P" + std::string(1, Name) + ".deactivate"); }
    TestView<Name>& view;
};

class RecordingTransition : public NoTransition
{
public:
    RecordingTransition() { record("T()"); }
    virtual ~RecordingTransition() { record("~T"); }
    virtual void init() { record("T.init"); }
    virtual void tearDown() { record("T.tearDown"); }
    virtual void handleTickEvent()
    {
        record("T.tick");
        // Passes the tick on, so that NoTransition's own handling still runs besides the
        // recording.
        NoTransition::handleTickEvent();
    }
};

typedef TestView<'A'> ViewA;
typedef TestView<'B'> ViewB;
typedef TestPresenter<'A'> PresenterA;
typedef TestPresenter<'B'> PresenterB;

class TestApp;

// Every partition has room for one object, so the old screen, presenter and transition must be
// destroyed before their successors are built.
class TestHeap : public MVPHeap
{
public:
    // Defined after TestApp, because converting app to the base class needs the complete type.
    TestHeap(TestApp& app);

    Partition<meta::TypeList<PresenterA, PresenterB>, 1> presenters;
    Partition<meta::TypeList<ViewA, ViewB>, 1> views;
    Partition<meta::TypeList<RecordingTransition>, 1> transitions;
};

/// An application with two screens, requested like the generated application does it.
class TestApp : public MVPApplication
{
public:
    TestApp() : heap(*this) {}

    void gotoA()
    {
        // The pending pointer refers to this member, so the callback must outlive the request. A
        // second request before the frame overwrites the same object, and the last one wins.
        callback = Callback<TestApp>(this, &TestApp::gotoAImpl);
        pendingScreenTransitionCallback = &callback;
    }
    void gotoB()
    {
        callback = Callback<TestApp>(this, &TestApp::gotoBImpl);
        pendingScreenTransitionCallback = &callback;
    }
    /// Back to "no screen": the current objects are torn down and destroyed as a switch
    /// would, and no request is pending.
    void reset()
    {
        prepareTransition(&currentScreen, &currentPresenter, &currentTransition);
        pendingScreenTransitionCallback = nullptr;
    }

    void armInvalidRequest()
    {
        // A default-constructed callback has no target: the pending pointer is not null, yet there
        // is nothing to execute.
        callback = Callback<TestApp>();
        pendingScreenTransitionCallback = &callback;
    }

    static Transition* getCurrentTransition() { return currentTransition; }

    TestHeap heap;
    TestModel model;

private:
    void gotoAImpl()
    {
        // Gets the addresses of the current pointers, so that it can tear down the old objects and
        // store the new ones in their place.
        makeTransition<ViewA, PresenterA, RecordingTransition, TestModel>(&currentScreen, &currentPresenter,
                                                                          heap, &currentTransition, &model);
    }
    void gotoBImpl()
    {
        makeTransition<ViewB, PresenterB, RecordingTransition, TestModel>(&currentScreen, &currentPresenter,
                                                                          heap, &currentTransition, &model);
    }

    Callback<TestApp> callback;
};

TestHeap::TestHeap(TestApp& app) : MVPHeap(presenters, views, transitions, app) {}

// One HAL and one application for the whole program, as in the real system.
NoDMA dma;
LCD16bpp lcd;
NoTouch touch;

class ScreenSwitchTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        hal = new FrameHAL(dma, lcd, touch);
        hal->initialize();
        app = new TestApp();
        hal->registerEventListener(*app);
    }

    void SetUp() override
    {
        // Resetting first matters: tearing down the previous test's screen records events, which
        // the clear then drops.
        app->reset();
        events.clear();
    }

    /// Shows screen A with its transition finished.
    void showA()
    {
        // The first frame builds A and ticks the transition; the second ends the transition and
        // ticks A. The probe has therefore been ticked once when this returns.
        app->gotoA();
        hal->frame();
        hal->frame();
        events.clear();
    }

    static FrameHAL* hal;
    static TestApp* app;
};
FrameHAL* ScreenSwitchTest::hal = nullptr;
TestApp* ScreenSwitchTest::app = nullptr;

// The frame that carries out the request also ticks the new transition, so "T.tick" closes the
// list.
const std::vector<std::string> firstSwitch = {"T()",         "A()",    "PA()",  "A.setupScreen",
                                              "PA.activate", "T.init", "T.tick"};
} // namespace

TEST_F(ScreenSwitchTest, RequestIsCarriedOutAtTheNextFrameAndDrawsTheWholeDisplay)
{
    app->gotoA();
    EXPECT_EQ(nullptr, Application::getCurrentScreen()) << "a request alone builds nothing";
    EXPECT_NE(nullptr, app->getPendingScreenTransition());
    EXPECT_TRUE(events.empty());

    hal->frame();
    EXPECT_EQ(firstSwitch, events) << "the screen gets no tick while its transition runs";
    EXPECT_EQ(nullptr, app->getPendingScreenTransition());

    ViewA* view = ViewA::lastBuilt;
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(view, Application::getCurrentScreen());
    EXPECT_EQ(view->probe.drawn, Rect(0, 0, 240, 320)) << "the new screen is drawn whole in its first frame";
    EXPECT_EQ(0, view->probe.ticks);

    events.clear();
    hal->frame();
    // The finished transition is torn down before the ticks are handed out, so the screen gets its
    // first tick in this same frame.
    const std::vector<std::string> secondFrame = {"A.afterTransition", "T.tearDown", "A.tick"};
    EXPECT_EQ(secondFrame, events);
    EXPECT_EQ(1, view->probe.ticks) << "timer widgets run once the transition is done";

    events.clear();
    hal->frame();
    EXPECT_EQ(std::vector<std::string>{"A.tick"}, events);
}

TEST_F(ScreenSwitchTest, SwitchTearsTheOldScreenDownBeforeTheNewOneIsBuiltInTheSameStorage)
{
    showA();
    ViewA* oldView = ViewA::lastBuilt;
    ASSERT_EQ(oldView, Application::getCurrentScreen());
    app->gotoB();
    app->gotoB();
    hal->frame();

    // "T.tearDown" was already recorded when the transition ended inside showA(), and it comes
    // again here: a transition must stand being torn down twice.
    const std::vector<std::string> expected = {
        "T.tearDown", "~T",   "A.tearDownScreen", "PA.deactivate", "~A",     "~PA",   "T()",
        "B()",        "PB()", "B.setupScreen",    "PB.activate",   "T.init", "T.tick"};
    EXPECT_EQ(expected, events) << "two requests before the frame make one switch";

    ViewB* view = ViewB::lastBuilt;
    // Compared as void pointers because the two views are unrelated types.
    EXPECT_EQ(static_cast<void*>(oldView), static_cast<void*>(view));
    EXPECT_EQ(view, Application::getCurrentScreen());
    EXPECT_EQ(view->getPresenter(), app->getCurrentPresenter());
    // TestListener is the second base of the presenter; the cast yields the address of that part,
    // which is what the model holds.
    EXPECT_EQ(static_cast<TestListener*>(view->getPresenter()), app->model.listener);
    EXPECT_EQ(&app->model, view->getPresenter()->model);
    EXPECT_EQ(app->heap.transitions.element(0), static_cast<void*>(TestApp::getCurrentTransition()));
    EXPECT_EQ(view->probe.drawn, Rect(0, 0, 240, 320));

    // The switch frame gives the probe no tick; the first frame here ends the transition and ticks
    // it once, the second makes it 2.
    hal->frame();
    hal->frame();
    EXPECT_EQ(2, view->probe.ticks);
    // The new probe sits where the old one was: a registration surviving the switch would
    // show as a count of 2 and as double ticks.
    EXPECT_EQ(1, app->getTimerWidgetCountForDrawable(&view->probe))
        << "only the new screen's timer widget is registered";
}

TEST_F(ScreenSwitchTest, InvalidRequestStaysPendingUntilReplaced)
{
    showA();
    app->armInvalidRequest();
    hal->frame();
    hal->frame();
    EXPECT_NE(nullptr, app->getPendingScreenTransition());
    EXPECT_EQ(0, count("T()")) << "an invalid callback is not executed";
    EXPECT_EQ(2, count("A.tick"));

    // Overwrites the empty callback that the pending pointer already refers to, which makes the
    // request executable.
    app->gotoB();
    hal->frame();
    EXPECT_EQ(nullptr, app->getPendingScreenTransition());
    EXPECT_EQ(1, count("B()"));
    EXPECT_EQ(ViewB::lastBuilt, Application::getCurrentScreen());
}

namespace
{

/// A heap whose partitions hold the small test types only.
class SmallHeap : public MVPHeap
{
public:
    explicit SmallHeap(MVPApplication& app) : MVPHeap(presenters, views, transitions, app) {}
    Partition<meta::TypeList<PresenterA>, 1> presenters;
    Partition<meta::TypeList<ViewA>, 1> views;
    Partition<meta::TypeList<NoTransition>, 1> transitions;
};

// The 64 bytes are more than tail padding could absorb, so the type is larger than ViewA, the only
// type its partition is made for.
class HugeView : public ViewA
{
public:
    char extra[64];
};
class HugePresenter : public PresenterA
{
public:
    explicit HugePresenter(ViewA& v) : PresenterA(v) {}
    char extra[64];
};
class HugeTransition : public NoTransition
{
public:
    char extra[64];
};

template <class V, class P, class T> void switchInSmallHeap()
{
    // EXPECT_DEATH runs this in a child process, so the second application and its heap do not
    // come into being in the process of the other tests.
    static TestApp app;
    static SmallHeap heap(app);
    // Local pointers that start as null: there is no old screen to tear down, and the
    // application's current ones stay out of it.
    Screen* screen = nullptr;
    Presenter* presenter = nullptr;
    Transition* transition = nullptr;
    TestModel model;
    makeTransition<V, P, T, TestModel>(&screen, &presenter, heap, &transition, &model);
}
} // namespace

TEST(ScreenSwitchDeathTest, TypeTooLargeForItsPartitionStopsTheSwitch)
{
    struct Case
    {
        void (*doSwitch)();
        const char* text;
    };
    // Each case has exactly one type that is too large, so only the assertion for that storage can
    // match. The texts repeat the asserted expressions and must change along with them.
    const Case cases[] = {
        {&switchInSmallHeap<HugeView, PresenterA, NoTransition>,
         "sizeof(ScreenType) <= heap.screenStorage.element_size() && \"View allocation error: Check that all "
         "views "
         "are added to FrontendHeap::ViewTypes\""},
        {&switchInSmallHeap<ViewA, HugePresenter, NoTransition>,
         "sizeof(PresenterType) <= heap.presenterStorage.element_size() && \"Presenter allocation error: "
         "Check that "
         "all presenters are added to FrontendHeap::PresenterTypes\""},
        {&switchInSmallHeap<ViewA, PresenterA, HugeTransition>,
         "sizeof(TransType) <= heap.transitionStorage.element_size() && \"Transition allocation error: Check "
         "that all "
         "transitions are added to FrontendHeap::TransitionTypes\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The text contains parentheses and other characters special to regular expressions, so it
        // has to be escaped.
        EXPECT_DEATH(c.doSwitch(), literally(c.text));
    }
}
