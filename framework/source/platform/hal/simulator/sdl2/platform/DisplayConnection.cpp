#include "DisplayConnection.hpp"

#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

#include <SDL.h>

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
} // namespace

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
    dlclose(xlib);
}
} // namespace hmi
