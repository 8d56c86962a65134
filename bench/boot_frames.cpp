// Renders the real boot screen headless, for exact instruction counts under callgrind:
//
//   boot_frames full N        N full redraws
//   boot_frames animation N   N animation frames (the arc turning 3 degrees each)
//
// Both run in double buffering through the HAL's frame cycle, as the simulator runs them,
// into memory frame buffers. Start-up is the same for every N, so the instructions of one
// frame are the difference between two runs divided by the difference of their N.

#include <support/HeadlessBootScreen.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
int usage()
{
    std::fprintf(stderr, "usage: boot_frames full|animation N\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        return usage();
    }
    const bool full = std::strcmp(argv[1], "full") == 0;
    if (!full && std::strcmp(argv[1], "animation") != 0)
    {
        return usage();
    }
    char* end = nullptr;
    errno = 0;
    const long frames = std::strtol(argv[2], &end, 10);
    if (errno != 0 || end == argv[2] || *end != '\0' || frames < 0)
    {
        return usage();
    }

    hmi::test::HeadlessBootScreen& screen = hmi::test::HeadlessBootScreen::instance();
    long pixels = 0;
    for (long i = 0; i < frames; i++)
    {
        if (full)
        {
            screen.fullRedraw();
        }
        else
        {
            screen.frame();
        }
        pixels += screen.pixelsDrawn();
    }
    std::printf("%ld %s frames, %ld pixels drawn\n", frames, full ? "full" : "animation", pixels);
    return 0;
}
