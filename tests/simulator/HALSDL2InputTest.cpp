// Input of the simulator HAL: the touch queue, mouse events, typed keys and the developer
// keys, the executable's folder taken from the first argument.

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <hmi/events/KeyCodes.hpp>
#include <hmi/UIEventListener.hpp>

#include "SimulatorFixture.hpp"

namespace hmi
{
namespace test
{
namespace
{
/// Records the developer tools the keys trigger instead of running them.
class KeyHAL : public OpenHALSDL2
{
public:
    KeyHAL(DMA_Interface& dmaInterface, LCD& display, SDL2TouchController& tc)
        : OpenHALSDL2(dmaInterface, display, tc)
    {
    }
    // Each override appends its word and a trailing space, so comparing the whole string checks
    // the order and number of calls as well as which tool ran: 50 frames give "next50 ", and two
    // calls in a row would not pass for one.
    virtual void saveNextScreenshots(int n) { actions += "next" + std::to_string(n) + " "; }
    virtual void saveScreenshot(char*, char*) { actions += "shot "; }
    virtual void copyScreenshotToClipboard() { actions += "clip "; }
    std::string actions;
};

// The HAL is built together with the fixture, so it already exists when SetUp runs. Tests drive it
// through handleEvent or its input and read the result from the touch controller, the sampled key
// or the recorded actions.
class HALSDL2InputTest : public ::testing::Test
{
protected:
    HALSDL2InputTest() : hal(dma, lcd, tc) {}
    void SetUp() override
    {
        ensureOffscreenSDL();
        resetProcessState();
    }
    void TearDown() override
    {
        resetProcessState();
        // The display size is static and outlives the fixture, so the 320 x 240 set by the
        // rotation test would otherwise carry over into the next test.
        HAL::DISPLAY_WIDTH = 240;
        HAL::DISPLAY_HEIGHT = 320;
    }

    // Empties the queue in order, oldest state first. The loop has to ask for the queue length,
    // because popTouch also returns a state when nothing is queued and so cannot signal the end.
    static std::vector<bool> drain(SimulatorInput& input)
    {
        std::vector<bool> states;
        while (input.getQueuedTouches() > 0)
        {
            states.push_back(input.popTouch());
        }
        return states;
    }

    // Members are constructed in this order, and hal's constructor is handed the three before it,
    // so hal has to stay last.
    NoDMA dma;
    LCD16bpp lcd;
    SDL2TouchController tc;
    KeyHAL hal;
};

// A push is dropped when it equals the newest queued state, or when four are waiting. In {false,
// false, true} the first false is kept although nothing was pressed before; only the second is a
// repeat. In the last case the fifth push differs from the fourth, so it is the limit that drops
// it.
TEST_F(HALSDL2InputTest, TouchQueueKeepsAtMostFourAlternatingStates)
{
    const struct
    {
        std::vector<bool> pushed;
        std::vector<bool> queued;
    } cases[] = {
        {{true, true, true}, {true}},                                   // a held button adds nothing more
        {{true, false}, {true, false}},                                 // a click between two samples
        {{false, false, true}, {false, true}},                          // repeats are dropped
        {{true, false, true, false, true}, {true, false, true, false}}, // full at four
    };
    for (const auto& c : cases)
    {
        // A new input for each case, so no state handed out earlier can influence the next one.
        SimulatorInput input;
        for (bool down : c.pushed)
        {
            input.pushTouch(down);
        }
        EXPECT_EQ(c.queued, drain(input));
    }
}

TEST_F(HALSDL2InputTest, EmptyQueueRepeatsTheLastStateHandedOut)
{
    // Before anything is pushed, the state to repeat is released.
    EXPECT_FALSE(hal.popTouch());
    hal.pushTouch(true);
    EXPECT_TRUE(hal.popTouch());
    EXPECT_TRUE(hal.popTouch()) << "still pressed while nothing new arrived";
    hal.pushTouch(false);
    EXPECT_FALSE(hal.popTouch());
    EXPECT_FALSE(hal.popTouch());
}

// All three events arrive before the first sample. Press and release are queued as states, but the
// position is simply the latest one, so the press is reported at (13, 35) and not at (12, 34)
// where the button went down. The third sample finds the queue empty and repeats the release.
TEST_F(HALSDL2InputTest, ShortClickReachesTheSamplerAsPressThenRelease)
{
    hal.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 12, 34));
    hal.handleEvent(mouseMotion(13, 35, SDL_BUTTON_LMASK));
    hal.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 13, 35));
    int32 x = 0;
    int32 y = 0;
    EXPECT_TRUE(tc.sampleTouch(x, y));
    EXPECT_EQ(13, x);
    EXPECT_EQ(35, y);
    EXPECT_FALSE(tc.sampleTouch(x, y));
    EXPECT_FALSE(tc.sampleTouch(x, y));
}

TEST_F(HALSDL2InputTest, OtherButtonsAndMotionWithoutTheLeftButtonAreNoTouch)
{
    hal.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5));
    hal.handleEvent(mouseMotion(50, 60, 0));
    hal.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 50, 60));
    // An empty queue also rules out a stray release: a false pushed into an empty queue would be
    // kept and show up here.
    EXPECT_TRUE(drain(hal.input).empty());
}

TEST_F(HALSDL2InputTest, RotatedTouchLandsOnThePixelUnderTheMouse)
{
    /// The clicks the HAL's gestures hand the application.
    struct Clicks : UIEventListener
    {
        // Stores every click event whatever its type, so a press and its release give two entries.
        void handleClickEvent(const ClickEvent& e) override { at.push_back({e.getX(), e.getY()}); }
        std::vector<std::pair<int, int>> at;
    } clicks;
    hal.registerEventListener(clicks);
    HAL::DISPLAY_ROTATION = rotate90;
    HAL::DISPLAY_WIDTH = 320;
    HAL::DISPLAY_HEIGHT = 240;
    // The four corners catch a mirrored axis that is off by one pixel; (100, 50) adds a point
    // inside with unequal coordinates.
    const int points[][2] = {{0, 0}, {319, 0}, {0, 239}, {319, 239}, {100, 50}};
    for (const auto& p : points)
    {
        // The mouse is over display pixel p; the sample goes the road HAL::tick takes it.
        hal.input.setTouchPosition(p[0], p[1]);
        hal.input.pushTouch(true);
        int32 x = 0;
        int32 y = 0;
        ASSERT_TRUE(tc.sampleTouch(x, y));
        // The sampled x and y are not compared themselves, since they may be in unrotated
        // coordinates; what counts is the position the listener gets after the whole way.
        hal.touch(x, y);
        hal.noTouch();
        // Queues the release and takes it out again, so the next point starts with an empty queue
        // and a released state. Otherwise its sample could succeed merely by repeating this press.
        hal.input.pushTouch(false);
        hal.input.popTouch();
        // Pressed and released at the mouse's pixel of the turned display.
        ASSERT_EQ(2u, clicks.at.size());
        EXPECT_EQ(std::make_pair(p[0], p[1]), clicks.at[0]);
        EXPECT_EQ(std::make_pair(p[0], p[1]), clicks.at[1]);
        clicks.at.clear();
    }
}

TEST(SimulatorInputZoomTest, EveryWindowPixelMapsToTheDisplayPixelUnderItAndEveryDisplayPixelIsReached)
{
    const int width = 24;
    const int height = 32;
    for (int zoom : {1, 2, 3})
    {
        // The display sits at a skin offset, itself zoomed.
        const int ox = 5 * zoom;
        const int oy = 7 * zoom;
        // Counts for each display pixel, row by row, how many window pixels map to it.
        std::vector<int> hits(width * height, 0);
        // The scan starts before the display's origin and runs one zoomed pixel past its far edge.
        // Left of the origin the division has to round down: at zoom 3 the display starts at
        // column 15, so column 14 belongs to display pixel -1, where truncation would give 0.
        for (int wy = 0; wy < oy + height * zoom + zoom; wy++)
        {
            for (int wx = 0; wx < ox + width * zoom + zoom; wx++)
            {
                int32 x = 0;
                int32 y = 0;
                DisplayPlacement placement;
                // The placement takes its origin in unzoomed pixels: at zoom 3, ox is 15 and
                // originX is 5.
                placement.originX = ox / zoom;
                placement.originY = oy / zoom;
                placement.zoom = zoom;
                placement.windowToDisplay(wx, wy, x, y);
                // The display pixel x covers window columns ox + x * zoom .. ox + x * zoom + zoom - 1.
                ASSERT_TRUE(ox + x * zoom <= wx && wx < ox + (x + 1) * zoom) << zoom << ": " << wx;
                ASSERT_TRUE(oy + y * zoom <= wy && wy < oy + (y + 1) * zoom) << zoom << ": " << wy;
                // Window pixels outside the display have passed the range checks above but have no
                // counter.
                if (x >= 0 && y >= 0 && x < width && y < height)
                {
                    hits[y * width + x]++;
                }
            }
        }
        for (int count : hits)
        {
            // At zoom 3 each display pixel must be hit 9 times; fewer would be a gap, more an
            // overlap.
            ASSERT_EQ(zoom * zoom, count) << "zoom " << zoom;
        }
    }
}

TEST_F(HALSDL2InputTest, CtrlPlusAndMinusStepTheZoomAndTouchFollowsIt)
{
    // The rows build on each other, starting from zoom 1. The keypad plus without Ctrl leaves the
    // 4 of the row before it unchanged.
    const struct
    {
        SDL_Keycode key;
        Uint16 mod;
        int zoom;
    } steps[] = {
        {SDLK_PLUS, KMOD_LCTRL, 2},   {SDLK_EQUALS, KMOD_RCTRL, 3}, {SDLK_KP_PLUS, KMOD_LCTRL, 4},
        {SDLK_KP_PLUS, KMOD_NONE, 4}, {SDLK_MINUS, KMOD_LCTRL, 3},  {SDLK_KP_MINUS, KMOD_LCTRL, 2},
    };
    for (const auto& s : steps)
    {
        hal.handleEvent(keyRelease(s.key, s.mod));
        EXPECT_EQ(s.zoom, hal.getZoom()) << s.key << " " << s.mod;
    }
    // Twenty steps down from 2 must stop at 1.
    for (int i = 0; i < 10; i++)
    {
        hal.handleEvent(keyRelease(SDLK_MINUS, KMOD_LCTRL));
        hal.handleEvent(keyRelease(SDLK_MINUS, KMOD_LCTRL));
    }
    EXPECT_EQ(1, hal.getZoom());
    // Ten steps up from 1 reach 11 at most, so this loop has to grow if MAX_ZOOM is ever raised
    // above that.
    for (int i = 0; i < 10; i++)
    {
        hal.handleEvent(keyRelease(SDLK_PLUS, KMOD_LCTRL));
    }
    EXPECT_EQ(HALSDL2::MAX_ZOOM, hal.getZoom());

    hal.setZoom(2);
    // At zoom 2, window pixel (41, 61) lies in display pixel (20, 30); the odd remainder is
    // dropped.
    hal.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 41, 61));
    int32 x = 0;
    int32 y = 0;
    EXPECT_TRUE(tc.sampleTouch(x, y));
    EXPECT_EQ(20, x);
    EXPECT_EQ(30, y);
}

TEST_F(HALSDL2InputTest, OnlySingleByteTextBecomesAKey)
{
    // Key 0 means that no key is expected. The second text is one character, but two bytes in
    // UTF-8.
    const struct
    {
        const char* text;
        uint8 key;
    } cases[] = {{"a", 97}, {"\xC3\xA9", 0}, {"ab", 0}, {"", 0}};
    for (const auto& c : cases)
    {
        hal.input.pressKey(0);
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_TEXTINPUT;
        // The event was zeroed and the last byte is never written, so the text stays terminated.
        strncpy(e.text.text, c.text, sizeof(e.text.text) - 1);
        hal.handleEvent(e);
        uint8 key = 0;
        EXPECT_EQ(c.key != 0, hal.sampleKey(key)) << c.text;
        EXPECT_EQ(c.key, key) << c.text;
        EXPECT_FALSE(hal.sampleKey(key)) << "a key is handed out once";
    }
}

// Keys that type no character reach the application when pressed (and while held, as
// repeats); typed characters keep coming only from text input, developer keys only on release.
TEST_F(HALSDL2InputTest, KeysWithoutACharacterAndTheWheelBecomeTheirKeyCodes)
{
    const struct
    {
        Uint32 type;
        SDL_Keycode key;
        Sint32 wheel;
        Uint32 direction;
        uint8 code;
    } cases[] = {
        {SDL_KEYDOWN, SDLK_LEFT, 0, 0, KEY_LEFT},
        {SDL_KEYDOWN, SDLK_RIGHT, 0, 0, KEY_RIGHT},
        {SDL_KEYDOWN, SDLK_UP, 0, 0, KEY_UP},
        {SDL_KEYDOWN, SDLK_DOWN, 0, 0, KEY_DOWN},
        {SDL_KEYDOWN, SDLK_PAGEUP, 0, 0, KEY_PAGE_UP},
        {SDL_KEYDOWN, SDLK_PAGEDOWN, 0, 0, KEY_PAGE_DOWN},
        {SDL_KEYDOWN, SDLK_RETURN, 0, 0, KEY_ENTER},
        {SDL_KEYDOWN, SDLK_KP_ENTER, 0, 0, KEY_ENTER},
        {SDL_KEYDOWN, SDLK_TAB, 0, 0, KEY_TAB},
        {SDL_KEYDOWN, SDLK_BACKSPACE, 0, 0, KEY_BACKSPACE},
        {SDL_KEYDOWN, SDLK_a, 0, 0, 0},  // its character comes as text input
        {SDL_KEYDOWN, SDLK_F5, 0, 0, 0}, // a developer key
        {SDL_KEYUP, SDLK_RIGHT, 0, 0, 0},
        {SDL_MOUSEWHEEL, 0, 1, SDL_MOUSEWHEEL_NORMAL, KEY_WHEEL_UP},
        {SDL_MOUSEWHEEL, 0, -3, SDL_MOUSEWHEEL_NORMAL, KEY_WHEEL_DOWN},
        {SDL_MOUSEWHEEL, 0, 1, SDL_MOUSEWHEEL_FLIPPED, KEY_WHEEL_DOWN},
        {SDL_MOUSEWHEEL, 0, 0, SDL_MOUSEWHEEL_NORMAL, 0}, // sideways only
    };
    for (const auto& c : cases)
    {
        hal.input.pressKey(0);
        SDL_Event e = keyRelease(c.key);
        e.type = c.type;
        if (c.type == SDL_MOUSEWHEEL)
        {
            // The wheel and key fields share the event's union, so the key data must be cleared
            // first. That clears the type as well, which is why it is set again. Only the sign of
            // y picks the code, and a flipped direction reverses it: 1 becomes wheel down.
            SDL_zero(e);
            e.type = SDL_MOUSEWHEEL;
            e.wheel.y = c.wheel;
            e.wheel.direction = c.direction;
        }
        hal.handleEvent(e);
        uint8 key = 0;
        EXPECT_EQ(c.code != 0, hal.sampleKey(key)) << "event " << c.type << " key " << c.key;
        EXPECT_EQ(c.code, key) << "event " << c.type << " key " << c.key;
    }
}

TEST_F(HALSDL2InputTest, F3ActsOnReleaseByModifier)
{
    // Ctrl takes precedence over Shift, and Shift over Alt. Alt or the GUI key alone suppresses
    // the action, while Num Lock and Caps Lock count as no modifier.
    const struct
    {
        Uint16 mod;
        const char* action;
    } cases[] = {
        {KMOD_NONE, "shot "},
        {KMOD_LCTRL, "next50 "},
        {KMOD_RCTRL | KMOD_LSHIFT, "next50 "},
        {KMOD_RSHIFT, "clip "},
        {KMOD_LSHIFT | KMOD_LALT, "clip "},
        {KMOD_LALT, ""},
        {KMOD_LGUI, ""},
        {KMOD_NUM | KMOD_CAPS, "shot "},
    };
    for (const auto& c : cases)
    {
        hal.actions.clear();
        SDL_Event press = keyRelease(SDLK_F3, c.mod);
        press.type = SDL_KEYDOWN;
        hal.handleEvent(press);
        EXPECT_EQ("", hal.actions) << "presses do nothing";
        hal.handleEvent(keyRelease(SDLK_F3, c.mod));
        EXPECT_EQ(c.action, hal.actions) << "modifiers " << c.mod;
    }
}

TEST_F(HALSDL2InputTest, AQuickChordKeepsItsModifierWhenTheModifierIsReleasedFirst)
{
    // What X delivers for "xdotool key ctrl+F3", and often for a person's quick chord: Ctrl
    // goes up before F3 does. Keys still act on release.
    const struct
    {
        SDL_Keycode modifierKey;
        Uint16 mod;
        const char* action;
    } cases[] = {
        {SDLK_LCTRL, KMOD_LCTRL, "next50 "},
        {SDLK_RSHIFT, KMOD_RSHIFT, "clip "},
        {SDLK_LALT, KMOD_LALT, ""},
    };
    for (const auto& c : cases)
    {
        hal.actions.clear();
        SDL_Event modifierDown = keyRelease(c.modifierKey, c.mod);
        modifierDown.type = SDL_KEYDOWN;
        SDL_Event f3Down = keyRelease(SDLK_F3, c.mod);
        f3Down.type = SDL_KEYDOWN;
        hal.handleEvent(modifierDown);
        hal.handleEvent(f3Down);
        // The modifier's own release already reports no modifiers, so from here on only the press
        // of F3 can tell which chord was meant.
        hal.handleEvent(keyRelease(c.modifierKey, KMOD_NONE));
        EXPECT_EQ("", hal.actions) << "nothing before F3 is released";
        hal.handleEvent(keyRelease(SDLK_F3, KMOD_NONE));
        EXPECT_EQ(c.action, hal.actions) << c.mod;
    }
    // A plain F3 after the chord is a plain F3 again.
    hal.actions.clear();
    SDL_Event f3Down = keyRelease(SDLK_F3);
    f3Down.type = SDL_KEYDOWN;
    hal.handleEvent(f3Down);
    hal.handleEvent(keyRelease(SDLK_F3));
    EXPECT_EQ("shot ", hal.actions);
}

TEST_F(HALSDL2InputTest, CtrlF3TwiceQueuesOneHundredFrames)
{
    // KeyHAL replaces saveNextScreenshots and would leave the counter alone, so the plain class is
    // used. The second request adds its 50 frames to the first instead of replacing them.
    OpenHALSDL2 plain(dma, lcd, tc);
    plain.handleEvent(keyRelease(SDLK_F3, KMOD_LCTRL));
    plain.handleEvent(keyRelease(SDLK_F3, KMOD_LCTRL));
    EXPECT_EQ(100, plain.screenshotcount);
}

TEST_F(HALSDL2InputTest, ProgramPathIsTheFolderOfTheFirstArgument)
{
    // The folder keeps its trailing separator, and an argument without one gives an empty folder.
    // In the mixed path the cut comes after the forward slash although a backslash follows later.
    const struct
    {
        const char* arg;
        const char* path;
    } cases[] = {
        {"C:\\dir\\app.exe", "C:\\dir\\"},
        {"app.exe", ""},
        {"C:\\dir/sub\\app.exe", "C:\\dir/"}, // a forward slash is searched first
        {"/usr/local/bin/simulator", "/usr/local/bin/"},
        {"/simulator", "/"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        hal.setProgramPath(c.arg);
        EXPECT_STREQ(c.path, hal.getProgramPath()) << c.arg;
    }
    hal.setProgramPath(0);
    EXPECT_STREQ("", hal.getProgramPath());
}

TEST_F(HALSDL2InputTest, OverlongArgumentIsCutAndStaysTerminated)
{
    std::string longPath(400, 'a');
    longPath[350] = '/';
    hal.setProgramPath(longPath.c_str());
    // Only the first 299 characters are looked at; they hold no separator.
    EXPECT_STREQ("", hal.getProgramPath());
    // The separator at index 100 is within reach, so the folder is characters 0 to 100, 101 in
    // all. The one at 350 is still there and still ignored.
    longPath[100] = '/';
    hal.setProgramPath(longPath.c_str());
    EXPECT_EQ(101u, strlen(hal.getProgramPath()));
}

TEST_F(HALSDL2InputTest, LocalFileNameNeverWritesPastItsBuffer)
{
    hal.setProgramPath("/opt/sim/app");
    char buffer[16];
    // Filled with a visible character, so a missing terminator would show in the comparison.
    memset(buffer, 'x', sizeof(buffer));
    // The folder takes 9 characters, which leaves 6 for the name and one for the terminator in 16
    // bytes.
    EXPECT_STREQ("/opt/sim/portra", hal.localFileName(buffer, sizeof(buffer), "portrait.png"));
    char big[64];
    EXPECT_STREQ("/opt/sim/portrait.png", hal.localFileName(big, sizeof(big), "portrait.png"));
}
} // namespace
} // namespace test
} // namespace hmi
