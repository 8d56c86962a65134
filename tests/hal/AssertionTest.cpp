/*
 * Provokes misuses of the framework and checks that each one ends the process with the exact text
 * of the assertion it breaks. The table pairs a small lambda with that text, and one parameterized
 * death test runs every entry. Each lambda receives a World built inside the dying child process,
 * so nothing it changes reaches the next case. The helper classes open up inherited calls, or
 * supply a format or allocator that drives the HAL into the wanted check. One further check needs
 * an allocator of its own and follows as a separate test.
 */
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <hmi/hal/HAL.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <hmi/hal/OSWrappers.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <support/TestHAL.hpp>

using namespace hmi;
using hmi::test::RecordingDMA;
using hmi::test::ScriptedTouchController;
using hmi::test::TestHAL;

namespace
{
// A driver whose frame buffer has a format the partial strategies do not support.
class L8FrameBufferLCD : public LCD16bpp
{
public:
    Bitmap::BitmapFormat framebufferFormat() const override { return Bitmap::L8; }
};

// Forwards to the inherited setup methods, so a case can reach their assertions without going
// through a queue.
class ExposedNoDMA : public NoDMA
{
public:
    void copy(const BlitOp& op) { setupDataCopy(op); }
    void fill(const BlitOp& op) { setupDataFill(op); }
};

// Queues an operation and executes it directly, so it reaches execute() without the capability
// check that the HAL's blit calls make.
class ExposedDMA : public RecordingDMA
{
public:
    void executeNow(const BlitOp& op)
    {
        queue.pushCopyOf(op);
        execute();
    }
};

// An allocator handing out one block of a fixed number of lines.
struct OneBlock : FrameBufferAllocator
{
    // The line count is returned whatever area is requested, so a case can choose an impossible
    // value such as 0.
    explicit OneBlock(uint16 lines_) : lines(lines_) {}
    uint16 allocateBlock(const uint16, const uint16, const uint16, const uint16, uint8*& block) override
    {
        block = memory;
        return lines;
    }
    void markBlockReadyForTransfer() override {}
    bool hasBlockReadyForTransfer() override { return false; }
    const uint8* getBlockForTransfer(Rect&) override { return nullptr; }
    const uint8* peekBlockForTransfer(Rect&) override { return nullptr; }
    bool hasEmptyBlock() override { return true; }
    void freeBlockAfterTransfer() override {}
    uint16 lines;
    uint8 memory[64];
};

// The HAL is constructed from references to dma, lcd and touch, so it must stay declared after
// them. The L8 display is only registered here; a case has to call selectAuxiliaryLCD(true) to
// make its format count.
struct World
{
    World() : hal(dma, lcd, touch)
    {
        hal.initialize();
        hal.useBuffers(true);
        hal.setAuxiliaryLCD(&l8);
    }
    RecordingDMA dma;
    LCD16bpp lcd;
    L8FrameBufferLCD l8;
    ScriptedTouchController touch;
    TestHAL hal;
};

// The expression is the assertion's source text, including the quoted message after &&, so
// rewording an assertion means changing it here too. The name becomes part of the test's name and
// must be unique, with letters, digits and underscores only.
struct AssertionCase
{
    const char* name;
    std::function<void(World&)> run;
    const char* expression;
};

const uint16_t pixels[4] = {};

const AssertionCase assertionCases[] = {
    {"VectorFull",
     [](World&)
     {
         Vector<int, 1> v;
         v.add(1);
         v.add(2);
     },
     "_size < capacity && \"Vector capacity exceeded\""},
    {"VectorRemoveOutside",
     [](World&)
     {
         Vector<int, 2> v;
         v.add(1);
         // Index 1 is within the capacity of 2 but equals the size, so this shows that the check
         // is made against the size.
         v.quickRemoveAt(1);
     },
     "index < _size"},
    {"BlitEmpty", [](World& w) { w.hal.blitCopy(pixels, 0, 0, 0, 4, 4, 255, false, false); },
     "(width > 0) && (height > 0) && \"Cannot blit empty rect\""},
    {"BlitUnsupported",
     [](World& w)
     {
         // An opaque RGB565 copy asks for BLIT_OP_COPY, which a mask holding only BLIT_OP_FILL
         // lacks.
         w.dma.setCaps(BLIT_OP_FILL);
         w.hal.blitCopy(pixels, 0, 0, 2, 2, 2, 255, false, false);
     },
     "(blitOp.operation & getBlitCaps()) && \"blit operation not supported\""},
    {"GlyphEmpty",
     [](World& w)
     {
         // The width of 3 is valid here; the height of 0 alone must trigger the check.
         w.hal.blitCopyGlyph(reinterpret_cast<const uint8_t*>(pixels), 0, 0, 3, 0, 3, 0, 255, BLIT_OP_COPY_A8,
                             false);
     },
     "(width > 0) && (height > 0) && \"Cannot blit empty rect\""},
    {"WordCopyUnsupported",
     [](World& w)
     {
         w.dma.setCaps(0);
         w.hal.blitCopyWord(pixels, 0, 0, 1, 1, 1, 1);
     },
     "(blitOp.operation & getBlitCaps()) && \"blit operation not supported\""},
    {"FillWordEmpty", [](World& w) { w.hal.blitFillWord(0, 0, 0, 5, 0, 240); },
     "(width > 0) && (height > 0) && \"Cannot fill empty rect\""},
    {"FillWordUnsupported",
     [](World& w)
     {
         // The plain fill capability does not cover the word fill, which asks for
         // BLIT_OP_FILL_16BIT.
         w.dma.setCaps(BLIT_OP_FILL);
         w.hal.blitFillWord(0, 0, 0, 5, 5, 240);
     },
     "(blitOp.operation & getBlitCaps()) && \"blit fill operation not supported\""},
    {"FillUnsupported",
     [](World& w)
     {
         // Alpha 128 turns the request into BLIT_OP_FILL_WITH_ALPHA, so the opaque fill capability
         // is not enough.
         w.dma.setCaps(BLIT_OP_FILL);
         w.hal.blitFill(0, 0, 0, 5, 5, 128, false);
     },
     "(blitOp.operation & getBlitCaps()) && \"blit operation not supported\""},
    {"QueueOverflow",
     [](World&)
     {
         BlitOp one;
         // A ring holds one operation fewer than its slots, so with one slot the very first push
         // overflows.
         LockFreeDMA_Queue q(&one, 1);
         q.pushCopyOf(BlitOp());
     },
     "false && \"LockFreeDMA_Queue overflow!\""},
    {"QueueUnderflow",
     [](World&)
     {
         BlitOp slots[2];
         LockFreeDMA_Queue q(slots, 2);
         q.pop();
     },
     "!isEmpty() && \"LockFreeDMA_Queue underflow!\""},
    {"ExecuteInvalid",
     [](World&)
     {
         ExposedDMA dma;
         BlitOp op;
         op.operation = BLIT_OP_COPY_WITH_TRANSPARENT_PIXELS;
         dma.executeNow(op);
     },
     "false && \"DMA::execute() invalid BlitOp\""},
    {"NoDMACopy", [](World&) { ExposedNoDMA().copy(BlitOp()); }, "false && \"DMA operation not supported\""},
    {"NoDMAFill", [](World&) { ExposedNoDMA().fill(BlitOp()); }, "false && \"DMA operation not supported\""},
    {"PartialWithoutAllocator", [](World& w) { w.hal.configurePartialFrameBuffer(0, 0, 10, 10); },
     "frameBufferAllocator && \"HAL::frameBufferAllocator not initialized!\""},
    {"PartialBufferTFTFormat",
     [](World& w)
     {
         // The auxiliary display must be selected first, because its L8 format is what the
         // configuration rejects.
         w.hal.selectAuxiliaryLCD(true);
         w.hal.configurePartialFrameBufferTFT(1);
     },
     "false && \"HAL::REFRESH_STRATEGY_PARTIAL_BUFFER_TFT_CTRL only supports 16bit, 24bit, or 32bit "
     "framebuffer\""},
    // Zero blocks divided the frame-buffer height by zero.
    {"PartialBufferTFTWithZeroBlocksDividedByZero",
     [](World& w)
     {
         w.hal.setNumberOfBlocks(0);
         w.hal.configurePartialFrameBufferTFT(1);
     },
     "numberOfBlocks > 0 && \"HAL::REFRESH_STRATEGY_PARTIAL_BUFFER_TFT_CTRL needs at least one block "
     "(setNumberOfBlocks)\""},
    // A block of zero lines made the partial frame-buffer drawing loop ask again for ever.
    {"PartialAllocatorHandingOutZeroLinesLoopedForEver",
     [](World& w)
     {
         // Static, so the pointer handed to the HAL does not dangle once the lambda returns.
         static OneBlock none(0);
         w.hal.setFrameBufferAllocator(&none);
         w.hal.configurePartialFrameBuffer(0, 0, 4, 4);
     },
     "lines > 0 && \"HAL::frameBufferAllocator handed out a block of zero lines\""},
    {"AnimationStorageMissing", [](World& w) { w.hal.copyFBRegionToMemory(Rect(0, 0, 1, 1)); },
     "USE_ANIMATION_STORAGE && \"Animation storage required for this operation. See "
     "HAL::setAnimationStorage\""},
    {"BitDepthBW", [](World& w) { w.hal.getBitDepth(Bitmap::BW); },
     "false && \"Unsupported bitmap format in getBitDepth()\""},
    {"FrameBufferTooSmall", [](World& w) { w.hal.setFrameBufferSize(240, 319); },
     "width >= DISPLAY_WIDTH && height >= DISPLAY_HEIGHT && \"Framebuffer cannot be smaller than display\""},
    {"NoFrameBuffer", [](World& w) { w.hal.setFrameBufferStartAddresses(nullptr, nullptr, nullptr); },
     "frameBuffer != 0 && \"A framebuffer address must be set\""},
    {"LockTwice",
     [](World&)
     {
         // The first take succeeds and holds the lock; only the second one may assert.
         OSWrappers::takeFrameBufferSemaphore();
         OSWrappers::takeFrameBufferSemaphore();
     },
     "!framebufferLocked && \"Framebuffers already locked\""},
    {"GiveUntaken", [](World&) { OSWrappers::giveFrameBufferSemaphore(); },
     "framebufferLocked && \"Framebuffers not previously locked\""},
};

class AssertionTest : public ::testing::TestWithParam<AssertionCase>
{
};
} // namespace

TEST_P(AssertionTest, ReportsTheExpressionTextAndStops)
{
    // The threadsafe style starts the test binary afresh for the child instead of only forking, so
    // threads of the parent cannot disturb it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const AssertionCase& c = GetParam();
    // The text before and after the expression pins down both of its ends. For VectorRemoveOutside
    // the output must contain "Assertion failed: index < _size, file ", so a longer condition
    // would not match.
    const std::string expected = std::string("Assertion failed: ") + c.expression + ", file ";
    EXPECT_DEATH(
        {
            World w;
            c.run(w);
        },
        ::testing::HasSubstr(expected));
}

// Case names replace the default numbers, giving for example
// Texts/AssertionTest.ReportsTheExpressionTextAndStops/VectorFull.
INSTANTIATE_TEST_SUITE_P(Texts, AssertionTest, ::testing::ValuesIn(assertionCases),
                         [](const ::testing::TestParamInfo<AssertionCase>& testInfo)
                         { return testInfo.param.name; });

TEST(AssertionTest, PartialFrameBufferFormatIsChecked)
{
    // The allocator is asked before the format is checked, so give it one.
    EXPECT_DEATH(
        {
            World w;
            OneBlock allocator(10);
            w.hal.setFrameBufferAllocator(&allocator);
            w.hal.selectAuxiliaryLCD(true);
            w.hal.configurePartialFrameBuffer(0, 0, 4, 4);
        },
        ::testing::HasSubstr(
            "false && \"HAL::REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER only supports 16bit or 24bit "
            "framebuffer\""));
}
