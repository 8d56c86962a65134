/*
 * Gives a widget test a simulated display whose draw calls and invalidations can be read back as
 * lists. The fixture registers the logo table and sizes the parent to the whole display. Fills and
 * partial bitmap draws pass through the driver, which notes each one before the base class paints
 * it, while a child's invalidation ends in the parent's list. The lists grow in call order until a
 * test clears them.
 */
#ifndef TESTS_WIDGETS_WIDGETFIXTURE_HPP
#define TESTS_WIDGETS_WIDGETFIXTURE_HPP

// A 240 x 320 test HAL with the 16-bit driver, the tests' logo bitmap registered,
// a driver that records the fills and bitmap draws the widgets ask for (and then carries
// them out), and a parent container that records what its children invalidate.

#include <gtest/gtest.h>

#include <bitmap/BitmapTestAccess.hpp>
#include <hmi/containers/Container.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <support/DisplayRig.hpp>
#include <support/TestLogo.hpp>

#include <vector>

namespace hmi
{
namespace test
{
class RecordingLCD : public LCD16bpp
{
public:
    struct BitmapDraw
    {
        BitmapId id;
        int16_t x, y;
        Rect part;
        uint8_t alpha;
    };
    struct Fill
    {
        Rect rect;
        uint32_t color;
        uint8_t alpha;
    };

    virtual void drawPartialBitmap(const Bitmap& bitmap, int16_t x, int16_t y, const Rect& rect,
                                   uint8_t alpha, bool useOptimized)
    {
        bitmapDraws.push_back({bitmap.getId(), x, y, rect, alpha});
        LCD16bpp::drawPartialBitmap(bitmap, x, y, rect, alpha, useOptimized);
    }
    virtual void fillRect(const Rect& rect, colortype color, uint8_t alpha)
    {
        fills.push_back({rect, color, alpha});
        LCD16bpp::fillRect(rect, color, alpha);
    }

    std::vector<BitmapDraw> bitmapDraws;
    std::vector<Fill> fills;
};

class RecordingParent : public Container
{
public:
    // Does not call the base class, so a request stops here; the method is const, hence the
    // mutable list.
    virtual void invalidateRect(Rect& area) const { invalidated.push_back(area); }
    mutable std::vector<Rect> invalidated;
};

class WidgetTest : public ::testing::Test, protected DisplayRig<RecordingLCD>
{
protected:
    static constexpr uint16 W = 240;
    static constexpr uint16 H = 320;

    WidgetTest() : DisplayRig(W, H)
    {
        // Drops a table registered by an earlier test first; the zeros below mean no cache and no
        // dynamic bitmaps.
        BitmapTestAccess::reset();
        Bitmap::registerBitmapDatabase(testLogoDatabase(), TEST_LOGO_DATABASE_SIZE, 0, 0, 0);
        parent.setPosition(0, 0, W, H);
    }

    RecordingParent parent;
};

// Lets EXPECT_EQ compare whole vectors of fills.
inline bool operator==(const RecordingLCD::Fill& a, const RecordingLCD::Fill& b)
{
    return a.rect == b.rect && a.color == b.color && a.alpha == b.alpha;
}

inline void PrintTo(const RecordingLCD::Fill& f, std::ostream* os)
{
    *os << "fill (" << f.rect.x << ", " << f.rect.y << ", " << f.rect.width << ", " << f.rect.height
        << ") colour " << std::hex << f.color << std::dec << " alpha " << int(f.alpha);
}

} // namespace test

// Stands in hmi, not test, because GoogleTest finds PrintTo through the namespace of the
// argument's type.
inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

} // namespace hmi

#endif
