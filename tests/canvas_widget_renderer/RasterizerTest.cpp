#include <gtest/gtest.h>

#include <canvas_widget_renderer/RecordingPainter.hpp>
#include <hmi/canvas_widget_renderer/CanvasWidgetRenderer.hpp>
#include <hmi/canvas_widget_renderer/Outline.hpp>
#include <hmi/canvas_widget_renderer/Rasterizer.hpp>
#include <support/DeathText.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace hmi;
using hmi::test::RecordingPainter;
using hmi::test::Span;

namespace
{
const int PX = 32; // sub-pixel units per pixel

struct CellValue
{
    int x, y, cover, area;
};

/// A registered cell buffer of the given size for the test's lifetime.
class CellBuffer
{
public:
    explicit CellBuffer(unsigned bytes) : memory(bytes / 8 + 1)
    {
        CanvasWidgetRenderer::setupBuffer(reinterpret_cast<uint8_t*>(memory.data()), bytes);
    }
    ~CellBuffer() { CanvasWidgetRenderer::resetBuffer(); }

private:
    std::vector<uint64_t> memory; // 8-byte aligned, like an array of cells
};

/// The pixel square (x0, y0)..(x1, y1), clockwise on screen (y grows downward).
template <class Path> void square(Path& path, int x0, int y0, int x1, int y1)
{
    path.moveTo(x0, y0);
    path.lineTo(x1, y0);
    path.lineTo(x1, y1);
    path.lineTo(x0, y1);
}

std::vector<CellValue> sortedCells(Outline& outline)
{
    const Cell* cells = outline.closeOutlineAndSortCells();
    std::vector<CellValue> out;
    for (unsigned i = 0; i < outline.getNumCells(); i++)
    {
        out.push_back({cells[i].x, cells[i].y, cells[i].cover, cells[i].area});
    }
    return out;
}

void expectCells(const std::vector<CellValue>& expected, const std::vector<CellValue>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); i++)
    {
        EXPECT_EQ(expected[i].x, actual[i].x) << "cell " << i;
        EXPECT_EQ(expected[i].y, actual[i].y) << "cell " << i;
        EXPECT_EQ(expected[i].cover, actual[i].cover) << "cell " << i;
        EXPECT_EQ(expected[i].area, actual[i].area) << "cell " << i;
    }
}

class OutlineTest : public ::testing::Test
{
protected:
    CellBuffer buffer{4096};
};

TEST_F(OutlineTest, ClockwiseSquareGivesFourEdgeCells)
{
    Outline outline;
    square(outline, 1 * PX, 1 * PX, 3 * PX, 3 * PX);
    expectCells({{1, 1, -32, 0}, {3, 1, 32, 0}, {1, 2, -32, 0}, {3, 2, 32, 0}}, sortedCells(outline));
}

TEST_F(OutlineTest, EdgesInsidePixelsCarryTheirArea)
{
    // Left edge at x = 0.5 px going up, right edge at x = 2.5 px going down, one row.
    Outline outline;
    square(outline, 16, 0, 80, PX);
    expectCells({{0, 0, -32, -1024}, {2, 0, 32, 1024}}, sortedCells(outline));
}

TEST_F(OutlineTest, RowsOutsideTheRenderedAreaGetNoCells)
{
    struct Case
    {
        const char* what;
        int y0, y1;
        unsigned cells;
    } cases[] = {
        {"entirely above row 0", -5 * PX, -1, 0},
        {"entirely below the last row", 10 * PX, 14 * PX, 0},
        {"straddling row 0: rows 0 and 1 only", -3 * PX, 2 * PX, 4},
        {"straddling the last row: rows 8 and 9 only", 8 * PX, 12 * PX, 4},
    };
    for (const Case& c : cases)
    {
        Outline outline;
        outline.setMaxRender(10, 10);
        square(outline, 1 * PX, c.y0, 3 * PX, c.y1);
        const std::vector<CellValue> cells = sortedCells(outline);
        EXPECT_EQ(c.cells, cells.size()) << c.what;
        for (const CellValue& cell : cells)
        {
            EXPECT_TRUE(cell.y >= 0 && cell.y < 10) << c.what << ": row " << cell.y;
        }
    }
}

TEST_F(OutlineTest, HorizontalSegmentsAddNoCoverage)
{
    Outline outline;
    outline.moveTo(0, 40);
    outline.lineTo(200, 40);
    outline.lineTo(7, 40);
    EXPECT_TRUE(sortedCells(outline).empty());
}

TEST_F(OutlineTest, ClosedOutlineIgnoresLinesUntilTheNextMove)
{
    Outline outline;
    square(outline, 1 * PX, 1 * PX, 3 * PX, 3 * PX);
    const Cell* first = outline.closeOutlineAndSortCells();
    outline.lineTo(9 * PX, 9 * PX);
    EXPECT_EQ(first, outline.closeOutlineAndSortCells());
    EXPECT_EQ(4u, outline.getNumCells());

    // The next moveTo starts a fresh outline in the same buffer.
    square(outline, 5 * PX, 5 * PX, 6 * PX, 6 * PX);
    expectCells({{5, 5, -32, 0}, {6, 5, 32, 0}}, sortedCells(outline));
}

TEST_F(OutlineTest, SubPathsCloseBackToTheirStart)
{
    // Two squares as two sub-paths, neither closed explicitly.
    Outline outline;
    square(outline, 0, 0, 1 * PX, 1 * PX);
    square(outline, 4 * PX, 0, 5 * PX, 1 * PX);
    expectCells({{0, 0, -32, 0}, {1, 0, 32, 0}, {4, 0, -32, 0}, {5, 0, 32, 0}}, sortedCells(outline));
}

/// A zigzag polygon of 100 points within 60 x 40 pixels, whose cells come in scrambled order.
void zigzag(Outline& outline)
{
    outline.moveTo(0, 0);
    uint32 seed = 7;
    for (int i = 1; i < 100; i++)
    {
        seed = seed * 1103515245u + 12345u;
        outline.lineTo(static_cast<int>((seed >> 8) % (60 * PX)), static_cast<int>((seed >> 16) % (40 * PX)));
    }
}

bool cellBefore(const CellValue& a, const CellValue& b)
{
    if (a.y != b.y)
    {
        return a.y < b.y;
    }
    if (a.x != b.x)
    {
        return a.x < b.x;
    }
    return a.cover != b.cover ? a.cover < b.cover : a.area < b.area;
}

TEST(OutlineSortTest, ManyCellsSortByRowThenColumn)
{
    // The zigzag's cells in any order, as the reference: sorted afterwards by the test itself.
    std::vector<CellValue> reference;
    {
        CellBuffer buffer(1 << 16);
        Outline outline;
        zigzag(outline);
        reference = sortedCells(outline);
    }
    ASSERT_GT(reference.size(), 100u);
    std::sort(reference.begin(), reference.end(), cellBefore);
    // Every row of a closed outline sums its covers to zero.
    long sum = 0;
    for (size_t i = 0; i < reference.size(); i++)
    {
        sum += reference[i].cover;
        if (i + 1 == reference.size() || reference[i + 1].y != reference[i].y)
        {
            EXPECT_EQ(0, sum) << "row " << reference[i].y;
            sum = 0;
        }
    }
    const unsigned n = static_cast<unsigned>(reference.size());
    int minX = reference[0].x;
    int maxX = minX;
    for (const CellValue& c : reference)
    {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
    }
    const unsigned counterCells = (40 + (maxX - minX + 1) + 3) / 4; // 16-bit, per row and column

    // Unbounded rows sort in place; a bounded strip sorts through the free part of the buffer
    // when it holds a copy and the row and column counters, in place otherwise.
    const struct
    {
        int rows;
        unsigned bufferCells;
    } cases[] = {{0x7FFFFFFF, 8192}, {40, 8192}, {40, 2 * n + 1 + counterCells}, {40, 2 * n + counterCells}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.bufferCells << " cells");
        std::vector<uint64_t> memory(c.bufferCells + 1, 0);
        const uint64_t guard = 0x0123456789ABCDEFull;
        memory[c.bufferCells] = guard;
        CanvasWidgetRenderer::setupBuffer(reinterpret_cast<uint8_t*>(memory.data()), c.bufferCells * 8);
        std::vector<CellValue> cells;
        {
            Outline outline;
            outline.setMaxRender(60, c.rows);
            zigzag(outline);
            cells = sortedCells(outline);
            ASSERT_FALSE(outline.wasOutlineTooComplex());
        }
        CanvasWidgetRenderer::resetBuffer();
        EXPECT_EQ(guard, memory[c.bufferCells]) << "written past the buffer";
        for (size_t i = 1; i < cells.size(); i++)
        {
            const bool ordered =
                cells[i - 1].y < cells[i].y || (cells[i - 1].y == cells[i].y && cells[i - 1].x <= cells[i].x);
            ASSERT_TRUE(ordered) << "cells " << i - 1 << " and " << i;
        }
        // Cells of one pixel may come in any order among themselves.
        std::sort(cells.begin(), cells.end(), cellBefore);
        expectCells(reference, cells);
    }
}

TEST(OutlineBufferTest, TwoCellBufferKeepsOneCell)
{
    CellBuffer buffer(16);
    {
        Outline outline;
        outline.moveTo(4, 4); // a triangle inside pixel (0, 0): one cell
        outline.lineTo(20, 4);
        outline.lineTo(4, 20);
        outline.closeOutlineAndSortCells();
        EXPECT_EQ(1u, outline.getNumCells());
        EXPECT_FALSE(outline.wasOutlineTooComplex());
    }
    Outline outline;
    square(outline, 1 * PX, 1 * PX, 3 * PX, 3 * PX);
    outline.closeOutlineAndSortCells();
    EXPECT_EQ(4u, outline.getNumCells()); // counted, not kept
    EXPECT_TRUE(outline.wasOutlineTooComplex());
}

class RasterizerTest : public ::testing::Test
{
protected:
    RasterizerTest()
    {
        rasterizer.reset(0, 0);
        rasterizer.setMaxRender(20, 20);
    }

    CellBuffer buffer{4096};
    Rasterizer rasterizer;
    RecordingPainter painter;
    uint8_t frame[20 * 40] = {};
};

TEST_F(RasterizerTest, FullyCoveredRowsArePaintedAsOneSpanEach)
{
    square(rasterizer, 1 * PX, 1 * PX, 3 * PX, 3 * PX);
    EXPECT_TRUE(rasterizer.render(&painter, frame, 40, 0, 255));
    const std::vector<Span> expected = {{1, 1, 1, 2, 255}, {1, 1, 2, 2, 255}};
    EXPECT_EQ(expected, painter.spans);
    EXPECT_EQ(frame + 2 * 40, painter.lastDestination); // row start = buffer + stride x row
}

TEST_F(RasterizerTest, OffsetsMoveTheWidgetPositionButNotThePixelIndex)
{
    rasterizer.reset(10, 20);
    rasterizer.setMaxRender(20, 20);
    square(rasterizer, 1 * PX, 1 * PX, 3 * PX, 2 * PX);
    EXPECT_TRUE(rasterizer.render(&painter, frame, 40, 3, 255));
    const std::vector<Span> expected = {{3 + 1, 11, 21, 2, 255}};
    EXPECT_EQ(expected, painter.spans);
}

TEST_F(RasterizerTest, EdgePixelsGetTheirCoverageAndGlobalAlphaScales)
{
    struct Case
    {
        uint8_t globalAlpha;
        std::vector<Span> expected;
    } cases[] = {
        {255, {{0, 0, 0, 1, 128}, {1, 1, 0, 1, 255}, {2, 2, 0, 1, 128}}},
        {128, {{0, 0, 0, 1, 64}, {1, 1, 0, 1, 128}, {2, 2, 0, 1, 64}}},
    };
    for (const Case& c : cases)
    {
        painter.clear();
        rasterizer.reset(0, 0);
        square(rasterizer, 16, 0, 80, PX); // x from 0.5 to 2.5 pixels, one row
        EXPECT_TRUE(rasterizer.render(&painter, frame, 40, 0, c.globalAlpha));
        EXPECT_EQ(c.expected, painter.spans) << "global alpha " << int(c.globalAlpha);
    }
}

// Hands every run of edge pixels on to the per-pixel recording, and notes how long it was.
class RunRecordingPainter : public RecordingPainter
{
public:
    virtual void paintAlphas(uint8_t* destination, int16 offset, int16 widgetX, int16 widgetY, int16 count,
                             const uint8_t* alphas) const
    {
        runs.push_back(count);
        for (int i = 0; i < count; i++)
        {
            if (alphas[i] != 0)
            {
                paint(destination, static_cast<int16>(offset + i), static_cast<int16>(widgetX + i), widgetY,
                      1, alphas[i]);
            }
        }
    }
    mutable std::vector<int> runs;
};

TEST_F(RasterizerTest, EdgePixelsThatFollowEachOtherArePaintedAsRuns)
{
    // A shallow V in row 0, one unit down or up per pixel: 40 edge pixels in a row, more than
    // one run holds; a smaller V after a gap in the same row; then a short two-row shape whose
    // edge pixels alternate with spans.
    const auto shapes = [](Rasterizer& r)
    {
        r.moveTo(0, 0);
        r.lineTo(20 * PX, 20);
        r.lineTo(40 * PX, 0);
        r.moveTo(43 * PX, 0);
        r.lineTo(45 * PX, 4);
        r.lineTo(47 * PX, 0);
        r.moveTo(2 * PX + 8, 2 * PX);
        r.lineTo(9 * PX + 8, 2 * PX);
        r.lineTo(8 * PX, 4 * PX);
        r.lineTo(3 * PX, 4 * PX);
    };
    rasterizer.setMaxRender(50, 20);
    shapes(rasterizer);
    ASSERT_TRUE(rasterizer.render(&painter, frame, 40, 0, 255)); // one paint call per edge pixel

    RunRecordingPainter runPainter;
    Rasterizer runs;
    runs.reset(0, 0);
    runs.setMaxRender(50, 20);
    shapes(runs);
    ASSERT_TRUE(runs.render(&runPainter, frame, 40, 0, 255));

    EXPECT_EQ(painter.spans, runPainter.spans); // the same pixels, alphas and order
    ASSERT_GE(runPainter.runs.size(), 3u);
    EXPECT_EQ(32, runPainter.runs[0]); // the long V, cut where a run is full
    EXPECT_EQ(8, runPainter.runs[1]);
    EXPECT_EQ(4, runPainter.runs[2]); // the small V, apart from it
}

TEST_F(RasterizerTest, SpansAreCutAtBothEndsOfTheRenderedWidth)
{
    rasterizer.setMaxRender(3, 20);
    square(rasterizer, -2 * PX - 16, 0, 5 * PX + 16, PX); // pixels -2.5 .. 5.5
    EXPECT_TRUE(rasterizer.render(&painter, frame, 40, 0, 255));
    const std::vector<Span> expected = {{0, 0, 0, 3, 255}};
    EXPECT_EQ(expected, painter.spans);
}

TEST_F(RasterizerTest, EmptyOutlineSucceedsWithoutPainting)
{
    EXPECT_TRUE(rasterizer.render(&painter, frame, 40, 0, 255));
    EXPECT_TRUE(painter.spans.empty());
}

// Points near the ends of the 32-bit range overflowed the cell stepping and made it walk one cell
// per pixel of the whole extent. Now the coverage inside the rendered area is that of the shape:
// full squares fill every pixel, an edge through the area cuts it where it should.
TEST_F(RasterizerTest, ExtremePointsGiveTheCoverageOfTheirShape)
{
    const int MIN = INT32_MIN;
    const int MAX = INT32_MAX;
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> points;
        int firstCoveredColumn; // columns from here to 19 are fully covered in every row
    } cases[] = {
        {"square over the whole range", {{MIN, MIN}, {MAX, MIN}, {MAX, MAX}, {MIN, MAX}}, 0},
        {"left edge at pixel 5", {{5 * PX, MIN}, {MAX, MIN}, {MAX, MAX}, {5 * PX, MAX}}, 5},
        {"left edge at pixel 7, far ends",
         {{7 * PX, -(1 << 30)}, {MAX, MIN}, {MAX, MAX}, {7 * PX, 1 << 30}},
         7},
    };
    for (const Case& c : cases)
    {
        painter.clear();
        rasterizer.reset(0, 0);
        rasterizer.setMaxRender(20, 20);
        rasterizer.moveTo(c.points[0].first, c.points[0].second);
        for (size_t i = 1; i < c.points.size(); i++)
        {
            rasterizer.lineTo(c.points[i].first, c.points[i].second);
        }
        EXPECT_TRUE(rasterizer.render(&painter, frame, 40, 0, 255)) << c.what;
        for (int y = 0; y < 20; y++)
        {
            for (int x = 0; x < 20; x++)
            {
                const auto at = painter.coverage.find(std::make_pair(x, y));
                const int alpha = at == painter.coverage.end() ? 0 : at->second;
                ASSERT_EQ(x >= c.firstCoveredColumn ? 255 : 0, alpha) << c.what << " at " << x << ", " << y;
            }
        }
    }
}

// The diagonal from one corner of the 32-bit range to the other runs through the area's pixel
// diagonal: pixels above it full, below it empty, on it half.
TEST_F(RasterizerTest, ExtremeDiagonalCutsTheAreaAlongItsDiagonal)
{
    rasterizer.moveTo(INT32_MIN, INT32_MIN);
    rasterizer.lineTo(INT32_MAX, INT32_MIN);
    rasterizer.lineTo(INT32_MAX, INT32_MAX);
    EXPECT_TRUE(rasterizer.render(&painter, frame, 40, 0, 255));
    for (int y = 0; y < 20; y++)
    {
        for (int x = 0; x < 20; x++)
        {
            const auto at = painter.coverage.find(std::make_pair(x, y));
            const int alpha = at == painter.coverage.end() ? 0 : at->second;
            if (x == y)
            {
                EXPECT_NEAR(128, alpha, 8) << x << ", " << y;
            }
            else
            {
                ASSERT_EQ(x > y ? 255 : 0, alpha) << x << ", " << y;
            }
        }
    }
}

TEST(RasterizerBufferTest, TooComplexOutlinePaintsNothingAndFails)
{
    CellBuffer buffer(16);
    Rasterizer rasterizer;
    rasterizer.setMaxRender(20, 20);
    RecordingPainter painter;
    square(rasterizer, 1 * PX, 1 * PX, 3 * PX, 3 * PX);
    EXPECT_FALSE(rasterizer.render(&painter, nullptr, 40, 0, 255));
    EXPECT_TRUE(rasterizer.wasOutlineTooComplex());
    EXPECT_TRUE(painter.spans.empty());
}

// Shapes that tile an area cover every pixel once: four triangles from a random inner point to
// the four sides of a rectangle, rendered one by one, sum to full coverage in every pixel of the
// rectangle (each of up to four partial values may be off by one: the coverage is quantised with a
// floor shift of a signed area) and to nothing outside.
TEST(RasterizerCoverageTest, TrianglesTilingARectangleCoverEachPixelOnce)
{
    CellBuffer buffer(8192);
    const int W = 12;
    const int H = 9;
    uint32 seed = 99;
    for (int round = 0; round < 50; round++)
    {
        seed = seed * 1103515245u + 12345u;
        const int px = 1 + static_cast<int>((seed >> 8) % (W * PX - 2));
        const int py = 1 + static_cast<int>((seed >> 20) % (H * PX - 2));
        const int corners[5][2] = {{0, 0}, {W * PX, 0}, {W * PX, H * PX}, {0, H * PX}, {0, 0}};
        RecordingPainter painter;
        for (int side = 0; side < 4; side++)
        {
            Rasterizer rasterizer;
            rasterizer.reset(0, 0);
            rasterizer.setMaxRender(W + 4, H + 4);
            rasterizer.moveTo(px, py);
            rasterizer.lineTo(corners[side][0], corners[side][1]);
            rasterizer.lineTo(corners[side + 1][0], corners[side + 1][1]);
            ASSERT_TRUE(rasterizer.render(&painter, nullptr, 0, 0, 255));
        }
        for (int y = 0; y < H + 2; y++)
        {
            for (int x = 0; x < W + 2; x++)
            {
                const auto it = painter.coverage.find(std::make_pair(x, y));
                const int sum = it == painter.coverage.end() ? 0 : it->second;
                if (x < W && y < H)
                {
                    ASSERT_GE(sum, 251) << "pixel " << x << "," << y << " round " << round;
                    ASSERT_LE(sum, 259) << "pixel " << x << "," << y << " round " << round;
                }
                else
                {
                    ASSERT_EQ(0, sum) << "pixel " << x << "," << y << " outside, round " << round;
                }
            }
        }
    }
}

TEST(CanvasWidgetRendererTest, BufferRegistration)
{
    uint8_t memory[64];
    CanvasWidgetRenderer::resetBuffer();
    EXPECT_FALSE(CanvasWidgetRenderer::hasBuffer());
    CanvasWidgetRenderer::setupBuffer(memory, sizeof(memory));
    EXPECT_TRUE(CanvasWidgetRenderer::hasBuffer());
    EXPECT_EQ(memory, CanvasWidgetRenderer::getOutlineBuffer());
    EXPECT_EQ(64u, CanvasWidgetRenderer::getOutlineBufferSize());
    CanvasWidgetRenderer::resetBuffer();
    EXPECT_FALSE(CanvasWidgetRenderer::hasBuffer());
}

TEST(CanvasWidgetRendererTest, UsageMaximaAndTheirReport)
{
    CellBuffer buffer(16);
    CanvasWidgetRenderer::numCellsUsed(449);
    CanvasWidgetRenderer::numCellsUsed(3); // not a new maximum
    EXPECT_EQ(3600u, CanvasWidgetRenderer::getUsedBufferSize());

    // An outline that needed 4 cells of which 1 fitted reports 3 missing when destroyed.
    {
        Outline outline;
        square(outline, 1 * PX, 1 * PX, 3 * PX, 3 * PX);
        outline.closeOutlineAndSortCells();
    }
    EXPECT_EQ(24u, CanvasWidgetRenderer::getMissingBufferSize());

    CanvasWidgetRenderer::setWriteMemoryUsageReport(true);
    testing::internal::CaptureStdout();
    CanvasWidgetRenderer::numCellsUsed(500);
    CanvasWidgetRenderer::numCellsMissing(10);
    CanvasWidgetRenderer::numCellsMissing(2);
    const std::string printed = testing::internal::GetCapturedStdout();
    CanvasWidgetRenderer::setWriteMemoryUsageReport(false);
    EXPECT_EQ("CWR requires 4008 bytes\nCWR requires 4088 bytes (80 bytes missing)\n", printed);

    // A new buffer starts the maxima afresh.
    CellBuffer other(32);
    EXPECT_EQ(8u, CanvasWidgetRenderer::getUsedBufferSize());
    EXPECT_EQ(0u, CanvasWidgetRenderer::getMissingBufferSize());
}

using hmi::test::literally;

TEST(CanvasWidgetRendererDeathTest, ProgrammingErrorsAreReported)
{
    uint8_t memory[16];
    CanvasWidgetRenderer::resetBuffer();
    EXPECT_DEATH(CanvasWidgetRenderer::setupBuffer(memory, 15),
                 literally("bufferSize >= 2 * sizeof(Cell) && \"Not enough memory allocated for CWR\""));
    EXPECT_DEATH(CanvasWidgetRenderer::getOutlineBuffer(), literally("hasBuffer()"));
    EXPECT_DEATH(CanvasWidgetRenderer::getOutlineBufferSize(), literally("hasBuffer()"));
    EXPECT_DEATH({ Outline outline; }, literally("hasBuffer()"));
}
} // namespace
