#ifndef FUZZ_FUZZDISPLAY_HPP
#define FUZZ_FUZZDISPLAY_HPP

// A small square display in memory for the fuzz targets: the 16-bit driver with every
// decompressor and texture mapper, a test HAL over one RGB565 frame buffer, and a block copy
// that serves only the buffers a target declares readable. Bitmap data is read through
// HAL::blockCopy alone, so a read outside the declared buffers is delivered as 0xFF bytes (as
// erased flash reads) and counted, rather than reading host memory. (Zeros would be valid
// empty RLE runs: a block table announcing gigabytes of data would then be decoded, slowly
// and correctly, to its end.)

#include <platform/driver/lcd/LCD16bpp.hpp>
#include <support/TestHAL.hpp>

#include <cstddef>
#include <cstring>
#include <vector>

namespace fuzz
{
class BoundedHAL : public hmi::test::TestHAL
{
public:
    BoundedHAL(hmi::DMA_Interface& dmaInterface, hmi::LCD& display, hmi::TouchController& tc, uint16_t size)
        : TestHAL(dmaInterface, display, tc, size, size)
    {
    }

    void allowReads(const void* p, size_t n) { readable.push_back(Range{static_cast<const uint8_t*>(p), n}); }
    void forbidAllReads() { readable.clear(); }

    virtual bool blockCopy(void* dest, const void* src, uint32_t numBytes)
    {
        const uint8_t* s = static_cast<const uint8_t*>(src);
        for (const Range& r : readable)
        {
            if (s >= r.start && numBytes <= r.size &&
                s - r.start <= static_cast<std::ptrdiff_t>(r.size - numBytes))
            {
                return TestHAL::blockCopy(dest, src, numBytes);
            }
        }
        if (readable.empty())
        {
            return TestHAL::blockCopy(dest, src, numBytes); // frame-buffer copies and the like
        }
        std::memset(dest, 0xFF, numBytes);
        outside++;
        return true;
    }

    int outside = 0;

private:
    struct Range
    {
        const uint8_t* start;
        size_t size;
    };
    std::vector<Range> readable;
};

struct FuzzDisplay
{
    explicit FuzzDisplay(uint16_t size) : hal(dma, lcd, touch, size)
    {
        lcd.enableDecompressorL8_All();
        lcd.enableDecompressorRGB();
        lcd.enableTextureMapperAll();
        hal.initialize();
        hal.useBuffers(false);
        dma.setAllowed(true);
    }

    hmi::test::RecordingDMA dma;
    hmi::test::ScriptedTouchController touch;
    hmi::LCD16bpp lcd;
    BoundedHAL hal;
};
} // namespace fuzz

#endif
