// The simulator HAL's input: window-system events, the developer keys acted on when released,
// the right-button drag that moves the window, and the window title that shows the state.

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <SDL.h>

#include <hmi/Application.hpp>
#include <hmi/Utils.hpp>
#include <hmi/events/KeyCodes.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/transforms/DisplayTransformation.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>

namespace hmi
{
namespace
{
/// Appends printf-style text to a fixed buffer as far as it has room; never overflows.
void appendText(char* buffer, size_t size, const char* format, ...)
{
    const size_t used = strlen(buffer);
    if (used + 1 >= size)
    {
        return;
    }
    va_list args;
    va_start(args, format);
    vsnprintf(buffer + used, size - used, format, args);
    va_end(args);
}

/// The application's key code of a key that types no character, 0 for any other key. Typed
/// characters arrive as text input instead, and the developer keys act when released.
uint8 applicationKeyCode(SDL_Keycode key)
{
    switch (key)
    {
    case SDLK_BACKSPACE:
        return KEY_BACKSPACE;
    case SDLK_TAB:
        return KEY_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KEY_ENTER;
    case SDLK_UP:
        return KEY_UP;
    case SDLK_DOWN:
        return KEY_DOWN;
    case SDLK_LEFT:
        return KEY_LEFT;
    case SDLK_RIGHT:
        return KEY_RIGHT;
    case SDLK_PAGEUP:
        return KEY_PAGE_UP;
    case SDLK_PAGEDOWN:
        return KEY_PAGE_DOWN;
    default:
        return 0;
    }
}
} // namespace

void HALSDL2::handleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_QUIT:
        alive = false;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
        {
            if (screen.getWindow().isOpen())
            {
                redrawWholeDisplay();
            }
        }
        else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
        {
            alive = false;
        }
        break;
    case SDL_KEYDOWN:
        // A quick chord (Ctrl+F3 typed in one go, or sent so by xdotool) often lets go of the
        // modifier a moment before the key: the modifiers held when the key went down count
        // at its release too.
        if (!event.key.repeat)
        {
            pressedKey = event.key.keysym.sym;
            pressedModifiers = event.key.keysym.mod;
        }
        // Held keys repeat, as typed characters do.
        if (const uint8 code = applicationKeyCode(event.key.keysym.sym))
        {
            input.pressKey(code);
        }
        break;
    case SDL_KEYUP:
    {
        const bool chord = event.key.keysym.sym == pressedKey;
        const int modifiers = event.key.keysym.mod | (chord ? pressedModifiers : 0);
        pressedKey = chord ? 0 : pressedKey;
        handleKeyRelease(event.key.keysym.sym, modifiers);
        break;
    }
    case SDL_MOUSEWHEEL:
    {
        // One key per wheel event, the way an encoder's step is one key.
        const int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (steps != 0)
        {
            input.pressKey(steps > 0 ? KEY_WHEEL_UP : KEY_WHEEL_DOWN);
        }
        break;
    }
    case SDL_TEXTINPUT:
        // Only single-byte texts are keys; a multi-byte character is ignored.
        if (event.text.text[0] != '\0' && event.text.text[1] == '\0')
        {
            input.pressKey(static_cast<uint8>(event.text.text[0]));
        }
        break;
    case SDL_MOUSEMOTION:
        input.setMouse(event.motion.x, event.motion.y);
        if (debugInfoEnabled)
        {
            refreshTitle();
        }
        if (event.motion.state & SDL_BUTTON_LMASK)
        {
            input.setTouchFromWindow(event.motion.x, event.motion.y);
            input.pushTouch(true);
        }
        if (input.drag.active)
        {
            moveDraggedWindow();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        SimulatorWindow::captureMouse(true);
        if (event.button.button == SDL_BUTTON_LEFT)
        {
            input.setTouchFromWindow(event.button.x, event.button.y);
            input.pushTouch(true);
        }
        input.drag.active = event.button.button == SDL_BUTTON_RIGHT;
        if (input.drag.active)
        {
            screen.getWindow().getPosition(input.drag.windowX, input.drag.windowY);
            SimulatorWindow::getGlobalMouse(input.drag.mouseX, input.drag.mouseY);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        SimulatorWindow::captureMouse(false);
        if (event.button.button == SDL_BUTTON_LEFT)
        {
            input.pushTouch(false);
        }
        if (input.drag.active)
        {
            moveDraggedWindow();
            input.drag.active = false;
        }
        break;
    default:
        break;
    }
}

void HALSDL2::moveDraggedWindow()
{
    int gx = 0;
    int gy = 0;
    SimulatorWindow::getGlobalMouse(gx, gy);
    screen.getWindow().moveKeepingACornerOnScreen(input.drag.windowX + gx - input.drag.mouseX,
                                                  input.drag.windowY + gy - input.drag.mouseY);
}

void HALSDL2::handleKeyRelease(int keycode, int modifiers)
{
    switch (keycode)
    {
    case SDLK_F1:
        debugInfoEnabled = !debugInfoEnabled;
        refreshTitle();
        break;
    case SDLK_F2:
        setFlashInvalidatedAreas(!screen.isFlashing());
        break;
    case SDLK_F3:
        if (modifiers & KMOD_CTRL)
        {
            saveNextScreenshots(50);
        }
        else if (modifiers & KMOD_SHIFT)
        {
            copyScreenshotToClipboard();
        }
        else if (!(modifiers & (KMOD_ALT | KMOD_GUI)))
        {
            saveScreenshot();
        }
        break;
    case SDLK_F4:
        screen.toggleSkinOrBorder();
        recreateWindow(true);
        break;
    case SDLK_F5:
        Application::getInstance()->changeToStartScreen();
        if (frameHook)
        {
            frameHook->developerKeyUsed(*this, 5);
        }
        if (pacer.isPaused())
        {
            // Let the restarted screen become visible. A frame step first shows the frame
            // drawn at the previous step and then draws the next one, so while a drawn frame
            // still waits to be shown the restart needs a second step to reach the window.
            pacer.allowSteps(isSwapRequested() ? 2 : 1);
        }
        break;
    case SDLK_F6:
        statisticsInTitle = !statisticsInTitle;
        refreshTitle();
        break;
    case SDLK_F9:
        pacer.setSingleStepping(!pacer.isSingleStepping());
        refreshTitle();
        break;
    case SDLK_F10:
        pacer.allowSteps(1);
        break;
    case SDLK_ESCAPE:
        alive = false;
        break;
    case SDLK_PLUS:
    case SDLK_EQUALS: // the plus key without Shift
    case SDLK_KP_PLUS:
        if (modifiers & KMOD_CTRL)
        {
            setZoom(getZoom() < limits::MAX_ZOOM ? getZoom() + 1 : limits::MAX_ZOOM);
        }
        break;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        if (modifiers & KMOD_CTRL)
        {
            setZoom(getZoom() > limits::MIN_ZOOM ? getZoom() - 1 : limits::MIN_ZOOM);
        }
        break;
    default:
        break;
    }
}

bool HALSDL2::doSampleTouch(int32& x, int32& y)
{
    return input.sampleTouch(x, y);
}

void HALSDL2::touch(int32 x, int32 y)
{
    touchOnDisplay(static_cast<int16>(x), static_cast<int16>(y));
}

void HALSDL2::updateTitle()
{
    if (active)
    {
        active->refreshTitle();
    }
}

void HALSDL2::refreshTitle()
{
    if (!screen.getWindow().isOpen())
    {
        return;
    }
    char title[500];
    title[0] = '\0';
    appendText(title, sizeof(title), "%s", getWindowTitle());
    if (debugInfoEnabled)
    {
        // Window coordinates as they are at zoom 1.
        const DisplayPlacement& placement = screen.getPlacement();
        appendText(title, sizeof(title), " @%d,%d", static_cast<int>(placement.unzoom(input.getMouseX())),
                   static_cast<int>(placement.unzoom(input.getMouseY())));
        const SimulatorPresentation& presentation = screen.getPresentation();
        const uint8* image24 = presentation.getFrameBuffer24();
        int32 displayX = 0;
        int32 displayY = 0;
        input.getMouseOnDisplay(displayX, displayY);
        if (image24 && displayX >= 0 && displayY >= 0 && displayX < DISPLAY_WIDTH &&
            displayY < DISPLAY_HEIGHT)
        {
            int16 fx = static_cast<int16>(displayX);
            int16 fy = static_cast<int16>(displayY);
            DisplayTransformation::transformDisplayToFrameBuffer(fx, fy);
            const int fbWidth = presentation.getFrameBufferWidth();
            if (fx >= 0 && fy >= 0 && fx < fbWidth && fy < presentation.getFrameBufferHeight())
            {
                const uint8* p = image24 + (static_cast<size_t>(fy) * fbWidth + fx) * 3;
                appendText(title, sizeof(title), "=%02X.%02X.%02X", p[2], p[1], p[0]);
            }
        }
    }
    if (screen.isFlashing())
    {
        appendText(title, sizeof(title), " (flash)");
    }
    if (pacer.isSingleStepping())
    {
        appendText(title, sizeof(title), " (step)");
    }
    if (getZoom() != 1)
    {
        appendText(title, sizeof(title), " (zoom %dx)", getZoom());
    }
    if (statisticsInTitle && frameHook)
    {
        appendText(title, sizeof(title), "%s", frameHook->titleText().c_str());
    }
    screen.getWindow().setTitle(title);
}

} // namespace hmi
