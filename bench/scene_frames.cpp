// Renders a scene of bench/Scenes.hpp headless, for exact instruction counts under callgrind:
//
//   scene_frames SCENE N     N frames of the scene (see Scenes.hpp for the scenes), then the
//                            frame hash of the frame buffer drawn last (as the board prints it)
//   scene_frames memset N    N memsets of one 240 x 320 RGB565 frame
//   scene_frames memcpy N    N memcpys of one frame
//   scene_frames jpeg N      N decodes of the film's frames by libjpeg alone
//
// Start-up is the same for every N, so the instructions of one frame are the difference
// between two runs divided by the difference of their N (scripts/scenes.sh does that).

#include "Scenes.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
int usage()
{
    std::fprintf(stderr, "usage: scene_frames SCENE|memset|memcpy|jpeg N\nscenes:");
    for (const char* const* n = hmi::bench::Scene::names(); *n; n++)
    {
        std::fprintf(stderr, " %s", *n);
    }
    std::fprintf(stderr, "\n");
    return 2;
}

/// Keeps the floors' work from being optimised away.
volatile unsigned sink;
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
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
    const std::string what = argv[1];
    if (what == "memset" || what == "memcpy")
    {
        std::vector<uint16_t> from(hmi::bench::FRAME_BYTES / 2, 0x1234);
        std::vector<uint16_t> to(hmi::bench::FRAME_BYTES / 2);
        for (long i = 0; i < frames; i++)
        {
            if (what == "memset")
            {
                std::memset(to.data(), static_cast<int>(i), hmi::bench::FRAME_BYTES);
            }
            else
            {
                std::memcpy(to.data(), from.data(), hmi::bench::FRAME_BYTES);
            }
            sink = to[static_cast<size_t>(i) % to.size()];
        }
        std::printf("%ld %s of a frame\n", frames, what.c_str());
        return 0;
    }
    if (what == "jpeg")
    {
        for (long i = 0; i < frames; i++)
        {
            sink = hmi::bench::decodeReferenceJpeg(static_cast<size_t>(i));
        }
        std::printf("%ld libjpeg decodes\n", frames);
        return 0;
    }

    static hmi::bench::Scene scene;
    if (!scene.start(what))
    {
        return usage();
    }
    long pixels = 0;
    for (long i = 0; i < frames; i++)
    {
        scene.frame();
        pixels += scene.pixelsDrawn();
    }
    std::printf("%ld %s frames, %ld pixels drawn\n", frames, what.c_str(), pixels);
    std::printf("%s: frame hash %llu\n", what.c_str(),
                hmi::bench::frameHash(hmi::HAL::getInstance()->getClientFrameBuffer()));
    return 0;
}
