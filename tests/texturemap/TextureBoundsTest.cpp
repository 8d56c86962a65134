// The mappers never read outside a texture: every texture of this test ends right before (or
// starts right after) a page the process may not touch, and quads that sample far beyond the
// texture's edges are drawn with every mapper. A read out of bounds ends the test program.

#include "TextureMapFixture.hpp"

#include <cmath>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace hmi
{
namespace test
{
namespace
{
/// size bytes directly in front of an inaccessible page, or directly behind one.
class GuardedBytes
{
public:
    GuardedBytes(const void* content, size_t size, bool guardBehind)
    {
        page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t dataPages = (size + page - 1) / page;
        total = (dataPages + 2) * page;
        base = static_cast<uint8_t*>(
            mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        EXPECT_NE(MAP_FAILED, static_cast<void*>(base));
        mprotect(base, page, PROT_NONE);
        mprotect(base + page + dataPages * page, page, PROT_NONE);
        data = guardBehind ? base + page + dataPages * page - size : base + page;
        if (size > 0)
        {
            std::memcpy(data, content, size);
        }
    }
    ~GuardedBytes() { munmap(base, total); }

    uint8_t* data;

private:
    size_t page;
    size_t total;
    uint8_t* base;
};

const int TW = 5;
const int TH = 3;

struct Format
{
    const char* name;
    uint16_t variant;   ///< nearest-neighbour variant
    size_t dataBytes;   ///< pixel data
    size_t extraBytes;  ///< alpha plane or palette, 0 for none
    uint8_t clutFormat; ///< first palette byte
};

const Format formats[] = {
    {"RGB565", 0, TW* TH * 2, 0, 0},
    {"RGB565 with alpha", 2, TW* TH * 2, TW* TH, 0},
    {"ARGB8888", 10, TW* TH * 4, 0, 0},
    {"L8 RGB565", 44, TW* TH, 4 + 2 * 4, Bitmap::CLUT_FORMAT_L8_RGB565},
    {"L8 RGB888", 44, TW* TH, 4 + 3 * 4, Bitmap::CLUT_FORMAT_L8_RGB888},
    {"L8 ARGB8888", 46, TW* TH, 4 + 4 * 4, Bitmap::CLUT_FORMAT_L8_ARGB8888},
    {"A4", 50, TH*((TW + 1) / 2), 0, 0},
};
} // namespace

TEST_F(TextureMapTest, MappersNeverReadOutsideTheTexture)
{
    lcd.setDefaultColor(colortype(0xFFFFFF));
    for (const Format& f : formats)
    {
        fill(0);
        // Varied bytes; palette indices kept below the four entries, alphas of every kind.
        std::vector<uint8_t> pixels(f.dataBytes);
        for (size_t i = 0; i < pixels.size(); i++)
        {
            pixels[i] =
                static_cast<uint8_t>(f.variant == 44 || f.variant == 46 ? i % 4 : (i * 77 + 13) & 0xFF);
        }
        std::vector<uint8_t> extra(f.extraBytes);
        for (size_t i = 0; i < extra.size(); i++)
        {
            extra[i] = static_cast<uint8_t>((i * 51 + 7) & 0xFF);
        }
        if (f.variant == 44 || f.variant == 46)
        {
            extra[0] = f.clutFormat;
            extra[1] = 0;
            extra[2] = 4;
            extra[3] = 0;
        }
        for (bool guardBehind : {true, false})
        {
            GuardedBytes data(pixels.data(), pixels.size(), guardBehind);
            GuardedBytes plane(extra.data(), extra.size(), guardBehind);
            const TextureSurface t{reinterpret_cast<const uint16_t*>(data.data),
                                   f.extraBytes ? plane.data : nullptr, TW, TH, TW};
            for (float angle : {0.0f, 0.3f, 1.9f, 4.0f})
            {
                Point3D q[4];
                const float us[4] = {-2.5f, TW + 2.5f, TW + 2.5f, -2.5f};
                const float vs[4] = {-2.5f, -2.5f, TH + 2.5f, TH + 2.5f};
                const float zs[4] = {16.0f, 45.0f, 90.0f, 20.0f};
                for (int i = 0; i < 4; i++)
                {
                    const float a = angle + i * 1.5707963f;
                    q[i] = vertex(32 + 22 * std::cos(a), 24 + 22 * std::sin(a), us[i], vs[i], zs[i]);
                }
                for (bool bilinear : {false, true})
                {
                    for (uint8_t alpha : {255, 100})
                    {
                        drawQuad(q, t, static_cast<uint16_t>(f.variant | (bilinear ? 1 : 0)), alpha, screen(),
                                 screen(), 7);
                    }
                }
            }
        }
        int drawn = 0;
        for (uint16_t p : hal.buffer0)
        {
            drawn += p != 0;
        }
        EXPECT_GT(drawn, 100) << f.name;
    }
}
} // namespace test
} // namespace hmi
