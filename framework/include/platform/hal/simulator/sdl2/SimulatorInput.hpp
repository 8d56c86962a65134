#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORINPUT_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORINPUT_HPP

#include <hmi/hal/Types.hpp>
#include <platform/hal/simulator/sdl2/DisplayPlacement.hpp>

namespace hmi
{
/**
 * What the user's mouse and keyboard hand the application: the left button as touch, a
 * typed character as key, and the right-button drag that moves the window.
 *
 * Mouse events arrive faster than the framework samples, so the button's states go through
 * a short queue of alternating states: a click whose press and release both fall between two
 * samples still reaches the application as one press followed by one release. Positions are
 * kept in display coordinates (the window's position mapped back through the skin offset and
 * the zoom when the event arrives), so input injected by a script and input from the mouse
 * take the same road.
 *
 * No SDL in here: the HAL's event handler feeds it, the touch controller samples it.
 */
struct InputEvent;

class SimulatorInput
{
public:
    /** Entries the touch queue holds at most. */
    static const int MAX_QUEUED_TOUCHES = 4;

    SimulatorInput();

    /**
     * Queues a touch state: appended when the queue is empty, or when it has room and the
     * state differs from the last entry; dropped otherwise.
     */
    void pushTouch(bool down);
    /** The oldest queued state, which becomes the last state; the last state when none is queued. */
    bool popTouch();
    int getQueuedTouches() const { return numTouches; }
    bool getLastTouch() const { return lastTouch; }

    /** Where the display lies in the window: the screen's placement, read when a mouse event arrives. */
    void setPlacement(const DisplayPlacement& screenPlacement) { placement = &screenPlacement; }

    /** Touch position from a mouse event, in window coordinates; kept within the coordinate limits. */
    void setTouchFromWindow(int32 wx, int32 wy);
    /** Touch position in display coordinates, as a script gives it. */
    void setTouchPosition(int32 x, int32 y)
    {
        touchX = x;
        touchY = y;
    }
    int32 getTouchX() const { return touchX; }
    int32 getTouchY() const { return touchY; }

    /**
     * The framework's touch sample: the touch position in display coordinates, as the person
     * sees the display (the simulator HAL takes them so, turned or not), and the next queued
     * state.
     */
    bool sampleTouch(int32& x, int32& y);

    /** Last mouse position, window coordinates. */
    void setMouse(int32 wx, int32 wy)
    {
        mouseX = wx;
        mouseY = wy;
    }
    int32 getMouseX() const { return mouseX; }
    int32 getMouseY() const { return mouseY; }
    /** The mouse position in display coordinates. */
    void getMouseOnDisplay(int32& x, int32& y) const;

    /** A typed key; a newer key overwrites one not yet fetched. 0 means none. */
    void pressKey(uint8 key) { keyPressed = key; }
    /**
     * A script's touch or key, taking the road of the mouse's and the keyboard's (so a script
     * and a person reach the application alike); false for an event that is not input
     * (a developer key, a screenshot), which the caller carries out.
     */
    bool applyScriptEvent(const InputEvent& event);
    /** Hands out the pending key once. */
    bool takeKey(uint8& key);
    /** The pending key, left pending: what the next takeKey hands out. 0 when none. */
    uint8 getPendingKey() const { return keyPressed; }

    /** Window and global mouse position when a right-button drag began. */
    struct WindowDrag
    {
        bool active;
        int windowX;
        int windowY;
        int mouseX;
        int mouseY;
    };
    WindowDrag drag;

private:
    bool touches[MAX_QUEUED_TOUCHES];
    int numTouches;
    bool lastTouch;
    int32 touchX; ///< display coordinates
    int32 touchY;
    int32 mouseX; ///< window coordinates
    int32 mouseY;
    const DisplayPlacement*
        placement; ///< the screen's; the display at the window's corner, unzoomed, until set
    uint8 keyPressed;
};
} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORINPUT_HPP
