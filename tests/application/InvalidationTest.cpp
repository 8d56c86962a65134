#include <algorithm>
#include <support/UiTestEnvironment.hpp>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

using namespace hmi;
using namespace hmi::test;

namespace
{
std::vector<Rect> sorted(const Vector<Rect, Application::MAX_CACHED_AREAS>& cache)
{
    std::vector<Rect> out;
    for (uint16 i = 0; i < cache.size(); i++)
    {
        out.push_back(cache[i]);
    }
    std::sort(out.begin(), out.end(),
              [](const Rect& a, const Rect& b)
              {
                  return a.y != b.y           ? a.y < b.y
                         : a.x != b.x         ? a.x < b.x
                         : a.width != b.width ? a.width < b.width
                                              : a.height < b.height;
              });
    return out;
}

std::string describe(const std::vector<Rect>& rects)
{
    std::ostringstream s;
    for (const Rect& r : rects)
    {
        s << "(" << r.x << "," << r.y << "," << r.width << "," << r.height << ") ";
    }
    return s.str();
}

// ---------------------------------------------------------------------------------------
// Property: after every call the cache is at most eight non-empty, pairwise disjoint
// rectangles inside the display whose union covers every pixel invalidated so far.

struct Shape
{
    const char* name;
    uint16 width, height;
    int grid; // coordinates snapped to this grid, to provoke shared edges
    int sequences;
};

void PrintTo(const Shape& c, std::ostream* os)
{
    *os << c.name;
}

class InvalidationProperty : public ::testing::TestWithParam<Shape>
{
};

TEST_P(InvalidationProperty, CacheStaysDisjointBoundedAndCovering)
{
    const Shape shape = GetParam();
    const int W = shape.width, H = shape.height;
    UiEnvironment<> env(shape.width, shape.height);
    std::mt19937 rng(4242 + W * 7 + shape.grid);
    auto pick = [&](int lo, int hi)
    {
        const int v = std::uniform_int_distribution<int>(lo, hi)(rng);
        return shape.grid > 1 ? v / shape.grid * shape.grid : v;
    };

    std::vector<uint8> invalidated(W * H);
    std::vector<uint8> covered(W * H);
    for (int sequence = 0; sequence < shape.sequences; sequence++)
    {
        env.app->clearCachedAreas();
        std::fill(invalidated.begin(), invalidated.end(), 0);
        const int calls = pick(1, 40);
        std::vector<Rect> history;
        for (int call = 0; call < calls; call++)
        {
            Rect r;
            switch (std::uniform_int_distribution<int>(0, 4)(rng))
            {
            case 0: // thin strips, as moving edges produce
                r = Rect(pick(-5, W), pick(-5, H), pick(1, W), pick(1, 4));
                break;
            case 1:
                r = Rect(pick(-5, W), pick(-5, H), pick(1, 4), pick(1, H));
                break;
            case 2: // large
                r = Rect(pick(-W / 2, W), pick(-H / 2, H), pick(W / 2, W + W / 2), pick(H / 2, H + H / 2));
                break;
            default:
                r = Rect(pick(-5, W), pick(-5, H), pick(0, W / 3), pick(0, H / 3));
                break;
            }
            history.push_back(r);
            env.app->invalidateArea(r);

            Rect inside = r;
            inside.restrictTo(W, H);
            for (int y = inside.y; y < inside.bottom() && !inside.isEmpty(); y++)
            {
                for (int x = inside.x; x < inside.right(); x++)
                {
                    invalidated[y * W + x] = 1;
                }
            }

            const Vector<Rect, Application::MAX_CACHED_AREAS>& cache = env.app->cache();
            // Only built when an assertion fails.
            auto context = [&]
            {
                return "sequence " + std::to_string(sequence) + " after " + describe(history) + "\ncache " +
                       describe(sorted(cache));
            };
            ASSERT_LE(cache.size(), 8) << context();
            std::fill(covered.begin(), covered.end(), 0);
            for (uint16 i = 0; i < cache.size(); i++)
            {
                const Rect& c = cache[i];
                ASSERT_FALSE(c.isEmpty()) << context();
                ASSERT_TRUE(Rect(0, 0, W, H).includes(c)) << context();
                for (uint16 j = 0; j < i; j++)
                {
                    ASSERT_FALSE(c.intersect(cache[j])) << context();
                }
                for (int y = c.y; y < c.bottom(); y++)
                {
                    for (int x = c.x; x < c.right(); x++)
                    {
                        covered[y * W + x] = 1;
                    }
                }
            }
            int uncovered = 0;
            while (uncovered < W * H && (!invalidated[uncovered] || covered[uncovered]))
            {
                uncovered++;
            }
            ASSERT_EQ(uncovered, W * H)
                << context() << "\nuncovered " << uncovered % W << "," << uncovered / W;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Application, InvalidationProperty,
                         ::testing::Values(Shape{"display", 240, 320, 1, 150},
                                           Shape{"small", 48, 64, 1, 1000}, Shape{"grid", 60, 80, 10, 1000},
                                           Shape{"wide", 96, 24, 4, 1000}),
                         [](const ::testing::TestParamInfo<Shape>& testInfo)
                         { return std::string(testInfo.param.name); });

// ---------------------------------------------------------------------------------------
// Worked cases: the exact cache after a sequence of invalidations (in any order).

struct Sequence
{
    const char* name;
    std::vector<Rect> invalidated;
    std::vector<Rect> expected;
};

void PrintTo(const Sequence& c, std::ostream* os)
{
    *os << c.name;
}

class InvalidationCase : public ::testing::TestWithParam<Sequence>
{
};

TEST_P(InvalidationCase, LeavesExpectedEntries)
{
    UiEnvironment<> env;
    for (const Rect& r : GetParam().invalidated)
    {
        env.app->invalidateArea(r);
    }
    std::vector<Rect> expected = GetParam().expected;
    std::vector<Rect> actual = sorted(env.app->cache());
    Vector<Rect, 8> tmp;
    for (const Rect& r : expected)
    {
        tmp.add(r);
    }
    EXPECT_EQ(actual, sorted(tmp)) << describe(actual);
}

// Six small squares along the bottom of the display, away from everything else, so that the
// cache holds seven entries once one more is added: too many to split a crossing entry.
std::vector<Rect> withSixOthers(std::vector<Rect> rects)
{
    std::vector<Rect> out;
    for (int16 x = 0; x < 180; x += 30)
    {
        out.push_back(Rect(x, 300, 10, 10));
    }
    out.insert(out.end(), rects.begin(), rects.end());
    return out;
}

const Sequence sequences[] = {
    {"outside or empty changes nothing",
     {Rect(240, 0, 10, 10), Rect(-20, -20, 10, 10), Rect(0, 320, 5, 5), Rect(5, 5, 0, 10),
      Rect(5, 5, 10, -1)},
     {}},
    {"clipped to the display", {Rect(230, 310, 20, 20)}, {Rect(230, 310, 10, 10)}},
    {"same area twice", {Rect(10, 10, 20, 20), Rect(10, 10, 20, 20)}, {Rect(10, 10, 20, 20)}},
    {"inside a cached area", {Rect(0, 0, 100, 100), Rect(10, 10, 20, 20)}, {Rect(0, 0, 100, 100)}},
    // The second is clipped to (100, 0, 50, 100), then joins the first: same top and height.
    {"overlap on the right joins", {Rect(0, 0, 100, 100), Rect(50, 0, 100, 100)}, {Rect(0, 0, 150, 100)}},
    {"neighbour below joins", {Rect(10, 10, 50, 20), Rect(10, 30, 50, 5)}, {Rect(10, 10, 50, 25)}},
    {"containing all replaces them",
     {Rect(0, 0, 10, 10), Rect(50, 50, 10, 10), Rect(200, 300, 10, 10), Rect(0, 0, 240, 320)},
     {Rect(0, 0, 240, 320)}},
    // R's top-left corner lies in C: equal costs, so R takes C's lower part and C keeps its top.
    {"corner absorbed",
     {Rect(0, 0, 100, 100), Rect(50, 50, 100, 100)},
     {Rect(0, 0, 100, 50), Rect(0, 50, 150, 100)}},
    // A band crossing the new area is split around it while the cache has room.
    {"crossing band split",
     {Rect(0, 40, 240, 20), Rect(100, 0, 40, 100)},
     {Rect(100, 0, 40, 100), Rect(0, 40, 100, 20), Rect(140, 40, 100, 20)}},
    // An entry holding a corner of the new area: the new area absorbs the part of it whose
    // absorption wastes less, growing sideways or up/down; the entry keeps the rest.
    {"top left corner, growing up wastes less",
     {Rect(0, 0, 100, 100), Rect(50, 80, 60, 60)},
     {Rect(0, 0, 50, 100), Rect(50, 0, 60, 140)}},
    {"bottom left corner, growing down wastes less",
     {Rect(0, 40, 100, 100), Rect(50, 0, 60, 60)},
     {Rect(0, 40, 50, 100), Rect(50, 0, 60, 140)}},
    {"bottom left corner, growing left wastes less",
     {Rect(40, 50, 60, 100), Rect(50, 0, 60, 60)},
     {Rect(40, 0, 70, 60), Rect(40, 60, 60, 90)}},
    {"bottom right corner, growing right wastes less",
     {Rect(50, 90, 60, 60), Rect(0, 0, 100, 100)},
     {Rect(0, 0, 110, 100), Rect(50, 100, 60, 50)}},
    {"bottom right corner, growing down wastes less",
     {Rect(90, 50, 60, 60), Rect(0, 0, 100, 100)},
     {Rect(0, 0, 100, 110), Rect(100, 50, 50, 60)}},
    {"top right corner, growing right wastes less",
     {Rect(90, 0, 60, 140), Rect(0, 50, 100, 100)},
     {Rect(90, 0, 60, 50), Rect(0, 50, 150, 100)}},
    {"top right corner, growing up wastes less",
     {Rect(10, 0, 100, 60), Rect(0, 50, 100, 100)},
     {Rect(0, 0, 100, 150), Rect(100, 0, 10, 60)}},
    {"column crossing split",
     {Rect(40, 0, 20, 240), Rect(0, 50, 100, 60)},
     {Rect(40, 0, 20, 50), Rect(0, 50, 100, 60), Rect(40, 110, 20, 130)}},
    // With no room to split, the new area absorbs the smaller outer part of a crossing entry.
    {"full cache, crossing band, left part smaller",
     withSixOthers({Rect(0, 40, 240, 20), Rect(50, 0, 60, 100)}),
     withSixOthers({Rect(0, 0, 110, 100), Rect(110, 40, 130, 20)})},
    {"full cache, crossing band, right part smaller",
     withSixOthers({Rect(0, 40, 140, 20), Rect(50, 0, 60, 100)}),
     withSixOthers({Rect(0, 40, 50, 20), Rect(50, 0, 90, 100)})},
    {"full cache, crossing column, top part smaller",
     withSixOthers({Rect(40, 0, 20, 240), Rect(0, 50, 100, 60)}),
     withSixOthers({Rect(0, 0, 100, 110), Rect(40, 110, 20, 130)})},
    {"full cache, crossing column, bottom part smaller",
     withSixOthers({Rect(40, 0, 20, 140), Rect(0, 50, 100, 60)}),
     withSixOthers({Rect(40, 0, 20, 50), Rect(0, 50, 100, 90)})},
    // No pair wastes under an eighth of its bounding box: the least wasteful pair merges, and
    // of two equally wasteful pairs the one found first (scanning from the last entry) does.
    {"ninth area, tie on least waste",
     {Rect(0, 0, 10, 10), Rect(0, 30, 10, 10), Rect(100, 0, 10, 10), Rect(100, 30, 10, 10),
      Rect(200, 0, 10, 10), Rect(0, 200, 10, 10), Rect(100, 200, 10, 10), Rect(200, 200, 10, 10),
      Rect(200, 300, 10, 10)},
     {Rect(0, 0, 10, 10), Rect(0, 30, 10, 10), Rect(100, 0, 10, 40), Rect(200, 0, 10, 10),
      Rect(0, 200, 10, 10), Rect(100, 200, 10, 10), Rect(200, 200, 10, 10), Rect(200, 300, 10, 10)}},
    // Eight squares fill the cache; the two close ones merge (least waste) before the ninth
    // is stored.
    {"ninth area merges the closest pair",
     {Rect(0, 0, 10, 10), Rect(12, 0, 10, 10), Rect(100, 0, 10, 10), Rect(200, 0, 10, 10),
      Rect(0, 150, 10, 10), Rect(100, 150, 10, 10), Rect(200, 150, 10, 10), Rect(0, 300, 10, 10),
      Rect(200, 300, 10, 10)},
     {Rect(0, 0, 22, 10), Rect(100, 0, 10, 10), Rect(200, 0, 10, 10), Rect(0, 150, 10, 10),
      Rect(100, 150, 10, 10), Rect(200, 150, 10, 10), Rect(0, 300, 10, 10), Rect(200, 300, 10, 10)}},
};

INSTANTIATE_TEST_SUITE_P(Application, InvalidationCase, ::testing::ValuesIn(sequences),
                         [](const ::testing::TestParamInfo<Sequence>& testInfo)
                         {
                             std::string n = testInfo.param.name;
                             for (char& ch : n)
                             {
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                 {
                                     ch = '_';
                                 }
                             }
                             return n;
                         });

TEST(Invalidation, PartialBufferStrategyKeepsNoCache)
{
    UiEnvironment<> env;
    env.hal.setFrameRefreshStrategy(HAL::REFRESH_STRATEGY_PARTIAL_BUFFER_TFT_CTRL);
    env.app->invalidateArea(Rect(0, 0, 10, 10));
    env.app->invalidate();
    EXPECT_EQ(env.app->cache().size(), 0);
}

} // namespace
