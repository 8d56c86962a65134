/*
 * Exercises Container through its public calls: editing the child list, visiting children,
 * computing the covered area and finding the child under a touch point. The list tests share one
 * fixture with a container and three leaves, and compare the sibling chain, parent links or both
 * after each edit. Two tables drive the parameterised tests: one runs forbidden adds that must
 * abort with a given assertion text, the other feeds touch points and finger sizes to the tolerant
 * search. Table entries are named, and those names become the test names.
 */
#include <support/UiTestEnvironment.hpp>
#include <gtest/gtest.h>
#include <hmi/Callback.hpp>
#include <hmi/containers/Container.hpp>

using namespace hmi;
using namespace hmi::test;

namespace
{
// A leaf that does not draw; enough for tree edits and hit testing.
class Leaf : public Widget
{
public:
    Leaf() {}
    Leaf(int16 x, int16 y, int16 w, int16 h, bool touch = true)
    {
        setPosition(x, y, w, h);
        setTouchable(touch);
    }
    virtual void draw(const Rect&) const {}
    // Empty because the leaf draws nothing and so must not claim to cover what lies beneath it.
    virtual Rect getSolidRect() const { return Rect(); }
};

// Follows the sibling links from the first child, bottom-most first, so one comparison checks both
// membership and stacking order. The walk ends only at a null sibling, so a chain linked into a
// loop would hang it.
std::vector<Drawable*> children(Container& c)
{
    std::vector<Drawable*> out;
    for (Drawable* d = c.getFirstChild(); d; d = d->getNextSibling())
    {
        out.push_back(d);
    }
    return out;
}

class ContainerTest : public ::testing::Test
{
protected:
    // Declared first so that the environment exists before the container and leaves are built and
    // outlives them on destruction.
    UiEnvironment<> env;
    Container c;
    Leaf a, b, d;
};

TEST_F(ContainerTest, AddAppendsOnTopAndSetsParent)
{
    c.add(a);
    c.add(b);
    c.add(d);
    EXPECT_EQ(children(c), (std::vector<Drawable*>{&a, &b, &d}));
    EXPECT_EQ(a.getParent(), &c);
    EXPECT_EQ(d.getNextSibling(), nullptr);
    EXPECT_TRUE(c.contains(b));
}

TEST_F(ContainerTest, InsertPlacesAfterPreviousOrFirst)
{
    Leaf e;
    c.insert(nullptr, a); // empty: same as add
    EXPECT_EQ(children(c), (std::vector<Drawable*>{&a}));
    c.insert(nullptr, b); // becomes the bottom-most child
    c.insert(&b, d);
    EXPECT_EQ(children(c), (std::vector<Drawable*>{&b, &d, &a}));
    EXPECT_EQ(b.getParent(), &c);
    EXPECT_EQ(d.getParent(), &c);

    Leaf stranger;
    c.insert(&stranger, e); // relative to a non-child: nothing happens
    EXPECT_EQ(children(c), (std::vector<Drawable*>{&b, &d, &a}));
    EXPECT_EQ(e.getParent(), nullptr);
}

TEST_F(ContainerTest, RemoveUnlinksOnlyDirectChildren)
{
    Container inner;
    Leaf nested;
    inner.add(nested);
    c.add(a);
    c.add(inner);
    c.add(b);

    c.remove(nested); // grandchild: ignored
    c.remove(d);      // stranger: ignored
    EXPECT_EQ(children(c), (std::vector<Drawable*>{&a, &inner, &b}));
    EXPECT_EQ(nested.getParent(), &inner);

    // Takes the child out of the middle, so a must be relinked to b; the two removals further down
    // cover the tail and then the sole remaining child.
    c.remove(inner);
    EXPECT_EQ(children(c), (std::vector<Drawable*>{&a, &b}));
    EXPECT_EQ(inner.getParent(), nullptr);
    EXPECT_EQ(inner.getNextSibling(), nullptr);
    c.remove(b); // the last one
    c.remove(a); // the first one
    EXPECT_TRUE(children(c).empty());

    c.add(b); // a removed drawable is free again
    EXPECT_EQ(b.getParent(), &c);
}

TEST_F(ContainerTest, RemoveAllFreesChildrenButUnlinkOnlyForgetsThem)
{
    c.add(a);
    c.add(b);
    c.removeAll();
    EXPECT_EQ(c.getFirstChild(), nullptr);
    EXPECT_EQ(a.getParent(), nullptr);
    EXPECT_EQ(a.getNextSibling(), nullptr);

    c.add(a);
    c.add(b);
    // Unlike removeAll, this drops just the container's own pointer to the list. The leaves keep
    // their parent and sibling links, so a still points to c and b even though c no longer
    // contains it.
    c.unlink();
    EXPECT_EQ(c.getFirstChild(), nullptr);
    EXPECT_FALSE(c.contains(a));
    EXPECT_EQ(a.getParent(), &c);
    EXPECT_EQ(a.getNextSibling(), &b);
}

TEST_F(ContainerTest, ForEachChildVisitsInOrderAndToleratesRemoval)
{
    // Removes each child from inside its own visit. Removal clears the child's sibling link, so
    // forEachChild has to fetch the next child before it makes the call, or the walk would end
    // after a.
    struct Remover
    {
        Container* owner;
        std::vector<Drawable*> seen;
        void visit(Drawable& d)
        {
            seen.push_back(&d);
            owner->remove(d);
        }
    } remover{&c, {}};
    c.add(a);
    c.add(b);
    c.add(d);
    Callback<Remover, Drawable&> callback(&remover, &Remover::visit);
    c.forEachChild(&callback);
    EXPECT_EQ(remover.seen, (std::vector<Drawable*>{&a, &b, &d}));
    EXPECT_EQ(c.getFirstChild(), nullptr);
}

TEST_F(ContainerTest, ContainedAreaAndRelativeMoves)
{
    EXPECT_TRUE(c.getContainedArea().isEmpty());
    a.setPosition(10, 20, 5, 5);
    b.setPosition(-3, 40, 10, 2);
    b.setVisible(false); // invisible children count too
    c.add(a);
    c.add(b);
    // The union of both leaves: x runs from -3 to 15 (10 + 5), giving width 18, and y from 20 to
    // 42 (40 + 2), giving height 22.
    EXPECT_EQ(c.getContainedArea(), Rect(-3, 20, 18, 22));
    c.moveChildrenRelative(4, -2);
    EXPECT_EQ(a.getRect(), Rect(14, 18, 5, 5));
    EXPECT_EQ(b.getRect(), Rect(1, 38, 10, 2));
    EXPECT_TRUE(c.getSolidRect().isEmpty());
}

struct AddDeathCase
{
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and have to build their
    // own containers and leaves.
    void (*run)();
    // Has to match the text of the assertion in Container, condition included, so rewording that
    // assertion means updating the table.
    const char* message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// output instead of the raw bytes of the struct.
void PrintTo(const AddDeathCase& c, std::ostream* os)
{
    *os << c.name;
}

const AddDeathCase addDeaths[] = {
    {"self",
     []
     {
         Container c;
         c.add(c);
     },
     "&d != this && \"Cannot add Drawable to self\""},
    {"second parent",
     []
     {
         Container first, second;
         Leaf leaf;
         first.add(leaf);
         second.add(leaf);
     },
     "d.parent == 0 && \"Cannot add Drawable multiple times\""},
    {"already listed in the middle",
     []
     {
         Container c;
         Leaf x, y;
         c.add(x);
         c.add(y);
         x.setParent(nullptr); // parent forgotten, but x is still linked
         c.add(x);
     },
     "head != &d && \"Cannot add Drawable multiple times\""},
    {"already listed last",
     []
     {
         Container c;
         Leaf x, y;
         c.add(x);
         c.add(y);
         // With the parent cleared, the parent check passes and only the walk along the list can
         // notice y. Being last, y has a null sibling, so the walk must compare the final node
         // too.
         y.setParent(nullptr);
         c.add(y);
     },
     "head != &d && \"Cannot add Drawable multiple times\""},
};

class ContainerAddDeathTest : public ::testing::TestWithParam<AddDeathCase>
{
};

TEST_P(ContainerAddDeathTest, FailsWithMessage)
{
    // The statement runs in a child process, so the abort does not end the test run. EXPECT_DEATH
    // treats its second argument as a pattern, hence the wrapping of the message.
    EXPECT_DEATH(GetParam().run(), literally(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Container, ContainerAddDeathTest, ::testing::ValuesIn(addDeaths),
                         [](const ::testing::TestParamInfo<AddDeathCase>& testInfo)
                         {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "second parent" becomes "second_parent". Names must remain unique
                             // after the replacement.
                             std::string n = testInfo.param.name;
                             for (char& ch : n)
                             {
                                 // isalnum is undefined for negative values other than EOF, which
                                 // a plain char may hold; the cast prevents that.
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                 {
                                     ch = '_';
                                 }
                             }
                             return n;
                         });

TEST_F(ContainerTest, HitTestPicksTopmostVisibleTouchable)
{
    Container inner;
    inner.setPosition(50, 50, 100, 100);
    Leaf bottom(0, 0, 200, 200);
    Leaf innerLeaf(10, 10, 20, 20); // absolute (60, 60)
    Leaf untouchable(0, 0, 200, 200, false);
    Leaf hidden(0, 0, 200, 200);
    hidden.setVisible(false);
    c.setPosition(0, 0, 240, 320);
    c.add(bottom);
    c.add(inner);
    inner.add(innerLeaf);
    // Added after the others, so this leaf and the hidden one lie on top at the probed points and
    // must be passed over to reach what is below.
    c.add(untouchable);
    c.add(hidden);

    struct Probe
    {
        int16 x, y;
        Drawable* expected;
    } probes[] = {
        {65, 65, &innerLeaf},                      // nested, relative coordinates
        {59, 65, &bottom},                         // just left of the inner leaf
        {80, 80, &bottom},                         // right edge of the inner leaf is outside
        {199, 199, &bottom},  {200, 199, nullptr}, // outside every child
    };
    for (const Probe& p : probes)
    {
        // Reset for each probe so that a hit left over from the previous one cannot pass as a
        // result.
        Drawable* last = nullptr;
        c.getLastChild(p.x, p.y, &last);
        EXPECT_EQ(last, p.expected) << p.x << "," << p.y;
    }

    inner.setTouchable(true); // a touchable container answers for its empty parts
    Drawable* last = nullptr;
    // Inside inner, which spans 50 to 149 on both axes, but beyond innerLeaf, which ends at 79.
    c.getLastChild(140, 140, &last);
    EXPECT_EQ(last, &inner);
    inner.setVisible(false); // an invisible subtree is skipped
    last = nullptr;
    c.getLastChild(65, 65, &last);
    EXPECT_EQ(last, &bottom);
}

// The finger-size search samples rings around the touch point and takes the drawable whose
// centre is nearest; the adjustment is the offset that found it.
struct NearCase
{
    const char* name;
    uint8 fingerSize;
    int16 x, y;
    int expected; // index into the leaves, -1 for none
    // Offset from the touch to the sample that hit: a touch at (122, 100) with +4 samples (126,
    // 100), inside leaf 1. Both are zero for a direct hit that is kept and when nothing is found.
    int16 adjustX, adjustY;
};

void PrintTo(const NearCase& c, std::ostream* os)
{
    *os << c.name;
}

class FingerSearchTest : public ::testing::TestWithParam<NearCase>
{
};

TEST_P(FingerSearchTest, FindsNearestTouchable)
{
    UiEnvironment<> env;
    env.hal.setFingerSize(GetParam().fingerSize);
    Container root;
    root.setPosition(0, 0, 240, 320);
    // Centres: (105, 105), (130, 100), (100, 130), (166, 100).
    Leaf leaves[4] = {Leaf(100, 100, 10, 10), Leaf(125, 95, 10, 10), Leaf(95, 128, 10, 4),
                      Leaf(136, 0, 60, 200)};
    for (Leaf& l : leaves)
    {
        root.add(l);
    }
    Drawable* last = &root; // must be overwritten
    // Start at a value no case expects, so the zero adjustments prove that the search writes them
    // even when it finds nothing.
    int16 ax = 99, ay = 99;
    root.getLastChildNear(GetParam().x, GetParam().y, &last, &ax, &ay);
    EXPECT_EQ(last, GetParam().expected < 0 ? nullptr : &leaves[GetParam().expected]);
    EXPECT_EQ(ax, GetParam().adjustX);
    EXPECT_EQ(ay, GetParam().adjustY);
}

// Right and bottom edges are exclusive, which decides several cases. At (105, 119) the sample 10
// below is (105, 129), just outside leaf 2, so leaf 0 wins; at x 104 both are hit, and leaf 2 wins
// with a squared centre distance of 16 + 121 = 137 against 1 + 196 = 197. From (137, 100), leaf 1
// is hit at -3 and again at -10, and the expected adjustment is the first of these.
const NearCase nearCases[] = {
    {"direct hit with point finger", 1, 104, 104, 0, 0, 0},
    {"below four only direct hits", 3, 111, 104, -1, 0, 0},
    {"nothing within one ring", 4, 117, 104, -1, 0, 0},
    // Size 4: one ring at distance 4 along the axes.
    {"ring one to the right", 4, 122, 100, 1, 4, 0},
    // Size 10: rings at 3 (axes), 6 (diagonals) and 10 (axes).
    {"second ring is diagonal", 10, 114, 114, 0, -6, -6},
    {"third ring on the axis", 10, 105, 119, 0, 0, -10},
    // Leaf 0 (up) and leaf 2 (down) are both 10 away; leaf 2's centre is nearer the touch.
    {"nearest centre wins", 10, 104, 119, 2, 0, 10},
    {"direct hit kept", 10, 109, 100, 0, 0, 0},
    // A direct hit on the wide leaf 3, whose centre is far; leaf 1, 3 to the left, is nearer.
    {"nearer centre beats direct hit", 10, 137, 100, 1, -3, 0},
};

// Each entry runs as its own test, named by the same replacement of spaces, for example
// "direct_hit_kept".
INSTANTIATE_TEST_SUITE_P(Container, FingerSearchTest, ::testing::ValuesIn(nearCases),
                         [](const ::testing::TestParamInfo<NearCase>& testInfo)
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

} // namespace
