#include "DisplayConnection.hpp"

#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <hmi/Utils.hpp>

namespace hmi
{
const char* const DisplayConnection::LOST_MESSAGE = "The connection to the display was lost\n";

namespace
{
// Xlib's handler types, with the display as an opaque pointer so no X header is needed.
typedef int (*IOErrorHandler)(void* display);
typedef IOErrorHandler (*SetIOErrorHandler)(IOErrorHandler handler);

int onConnectionLost(void*)
{
    hmi_printf("%s", DisplayConnection::LOST_MESSAGE);
    fflush(0);
    // No exit handlers: they would talk to the dead connection.
    _exit(1);
}

// The head of Xlib's XErrorEvent, whose layout is part of its ABI.
struct RequestError
{
    int type;
    void* display;
    unsigned long resourceId;
    unsigned long serial;
    unsigned char errorCode;
    unsigned char requestCode;
    unsigned char minorCode;
};
typedef int (*ErrorHandler)(void* display, RequestError* error);
typedef ErrorHandler (*SetErrorHandler)(ErrorHandler handler);

// Xlib's numbers for the one failure that is part of normal work.
const unsigned char SEND_EVENT_REQUEST = 25;
const unsigned char BAD_WINDOW_ERROR = 3;

// A request that fails is reported and the program carries on; Xlib's own handler would end
// the program for it. A message to a window that is already gone (one F4 has just replaced, or
// SDL's wake-up message racing the window's destruction at the end) is normal and not reported.
int onRequestFailed(void*, RequestError* error)
{
    if (error->requestCode == SEND_EVENT_REQUEST && error->errorCode == BAD_WINDOW_ERROR)
    {
        return 0;
    }
    hmi_printf("X request %u failed with error %u (resource 0x%lx); carrying on\n",
               static_cast<unsigned>(error->requestCode), static_cast<unsigned>(error->errorCode),
               error->resourceId);
    return 0;
}

void catchFailedRequests(void* xlib)
{
    SetErrorHandler setErrorHandler = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
    if (setErrorHandler)
    {
        setErrorHandler(onRequestFailed);
    }
}

/// The X display of the last window settled; SDL keeps it open until its video shutdown.
void* lastDisplay = 0;
} // namespace

void DisplayConnection::settle(SDL_Window* window)
{
    if (window)
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        lastDisplay =
            SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.display : 0;
    }
    if (!lastDisplay)
    {
        return;
    }
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib)
    {
        return;
    }
    typedef int (*Sync)(void* display, int discard);
    Sync sync = reinterpret_cast<Sync>(dlsym(xlib, "XSync"));
    if (sync)
    {
        sync(lastDisplay, 0);
    }
    dlclose(xlib);
}

void DisplayConnection::prepare()
{
    // Xlib comes in with SDL; only look it up, never load a second one.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib)
    {
        return;
    }
    catchFailedRequests(xlib);
    dlclose(xlib);
}

void DisplayConnection::watch()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || strcmp(driver, "x11") != 0)
    {
        return;
    }
    // SDL has loaded Xlib already; only look it up, never load a second one.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib)
    {
        return;
    }
    SetIOErrorHandler setHandler = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (setHandler)
    {
        setHandler(onConnectionLost);
    }
    catchFailedRequests(xlib);
    dlclose(xlib);
}
} // namespace hmi
