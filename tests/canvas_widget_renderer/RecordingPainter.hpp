#ifndef TESTS_CANVAS_WIDGET_RENDERER_RECORDINGPAINTER_HPP
#define TESTS_CANVAS_WIDGET_RENDERER_RECORDINGPAINTER_HPP

// A painter that writes nothing: it records every run the rasteriser hands it and sums the
// coverage per widget pixel, so tests can compare coverage with geometry.

#include <hmi/widgets/canvas/AbstractPainter.hpp>

#include <map>
#include <utility>
#include <vector>

namespace hmi
{
namespace test
{
struct Span
{
    int offset, x, y, count, alpha;
    bool operator==(const Span& o) const
    {
        return offset == o.offset && x == o.x && y == o.y && count == o.count && alpha == o.alpha;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Span& s)
{
    return os << "{offset " << s.offset << ", x " << s.x << ", y " << s.y << ", count " << s.count
              << ", alpha " << s.alpha << "}";
}

class RecordingPainter : public AbstractPainter
{
public:
    virtual void paint(uint8_t* destination, int16 offset, int16 widgetX, int16 widgetY, int16 count,
                       uint8_t alpha) const
    {
        lastDestination = destination;
        spans.push_back({offset, widgetX, widgetY, count, alpha});
        for (int i = 0; i < count; i++)
        {
            coverage[std::make_pair(widgetX + i, static_cast<int>(widgetY))] += alpha;
        }
    }
    virtual bool setup(const Rect& widgetRect) const
    {
        setups++;
        AbstractPainter::setup(widgetRect);
        return acceptSetup;
    }
    virtual void tearDown() const { tearDowns++; }

    /// Summed alpha of one row of widget pixels.
    int rowSum(int y) const
    {
        int sum = 0;
        for (const auto& c : coverage)
        {
            if (c.first.second == y)
            {
                sum += c.second;
            }
        }
        return sum;
    }

    void clear()
    {
        spans.clear();
        coverage.clear();
    }

    mutable std::vector<Span> spans;
    mutable std::map<std::pair<int, int>, int> coverage; ///< (x, y) -> summed alpha
    mutable uint8_t* lastDestination = nullptr;
    mutable int setups = 0;
    mutable int tearDowns = 0;
    bool acceptSetup = true;
};
} // namespace test
} // namespace hmi

#endif
