// Decoding one 240 x 320 Motion-JPEG frame: into an RGB565 buffer, and straight into the
// frame buffer upright and turned by 90 degrees.

#include "../tests/video/AviBuilder.hpp"

#include <benchmark/benchmark.h>
#include <hmi/hal/HAL.hpp>
#include <video/SoftwareMJPEGDecoder.hpp>

namespace
{
// Times SoftwareMJPEGDecoder on a single-frame AVI that movie() encodes once in memory and both
// benchmarks share. Each hands the decoder a line buffer and the movie before the timed loop, then
// decodes repeatedly into a vector. The second also changes the global HAL::DISPLAY_ROTATION and
// restores it at the end, so later benchmarks in the process see the old value.
const uint32_t WIDTH = 240;
const uint32_t HEIGHT = 320;

const std::vector<uint8_t>& movie()
{
    static const std::vector<uint8_t> bytes = []
    {
        videotest::AviBuilder b;
        b.width = WIDTH;
        b.height = HEIGHT;
        b.frame(videotest::encodeJpeg(videotest::pattern(WIDTH, HEIGHT, 1), 85));
        return b.build();
    }();
    return bytes;
}

void BM_DecodeNextFrame(benchmark::State& state)
{
    // Three bytes for each pixel of one line. The decoder is given the raw pointer, so the vector
    // is declared first and outlives it.
    std::vector<uint8_t> line(WIDTH * 3);
    std::vector<uint16_t> buffer(WIDTH * HEIGHT);
    hmi::SoftwareMJPEGDecoder decoder(line.data());
    decoder.setVideoData(movie().data(), static_cast<hmi::uint32>(movie().size()));
    for (auto _ : state)
    {
        decoder.decodeNextFrame(reinterpret_cast<uint8_t*>(buffer.data()), WIDTH, HEIGHT, WIDTH * 2);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT);
}
BENCHMARK(BM_DecodeNextFrame);

void BM_DecodeFrameIntoFrameBuffer(benchmark::State& state)
{
    const hmi::DisplayRotation saved = hmi::HAL::DISPLAY_ROTATION;
    hmi::HAL::DISPLAY_ROTATION = state.range(0) ? hmi::rotate90 : hmi::rotate0;
    std::vector<uint8_t> line(WIDTH * 3);
    std::vector<uint16_t> frameBuffer(WIDTH * HEIGHT);
    hmi::SoftwareMJPEGDecoder decoder(line.data());
    decoder.setVideoData(movie().data(), static_cast<hmi::uint32>(movie().size()));
    // Turned by 90 degrees, a line holds 320 pixels instead of 240, while the rectangle stays 240
    // x 320. This width counts pixels, whereas decodeNextFrame() gets 240 * 2 = 480 bytes.
    const uint32_t lineWidth = state.range(0) ? HEIGHT : WIDTH;
    for (auto _ : state)
    {
        decoder.decodeFrame(hmi::Rect(0, 0, WIDTH, HEIGHT), reinterpret_cast<uint8_t*>(frameBuffer.data()),
                            lineWidth);
        benchmark::DoNotOptimize(frameBuffer.data());
    }
    state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT);
    hmi::HAL::DISPLAY_ROTATION = saved;
}
BENCHMARK(BM_DecodeFrameIntoFrameBuffer)->ArgName("rotate90")->Arg(0)->Arg(1);
} // namespace
