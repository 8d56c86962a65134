#include <gtest/gtest.h>
#include <platform/driver/lcd/SpiPanelModel.hpp>
#include <string>
#include <vector>

using namespace hmi;

namespace
{
// What a driver puts on the bus, written down: "C2A" for a command, "P00" for a parameter
// byte, "Wn" for n pixels.
struct RecordingBus : PanelBus
{
    std::string log;
    std::vector<uint16> sent;
    void command(uint8 code) override { log += hex('C', code); }
    void parameters(const uint8* bytes, uint32 count) override
    {
        for (uint32 i = 0; i < count; i++)
        {
            log += hex('P', bytes[i]);
        }
    }
    void pixels(const uint16* words, uint32 count) override
    {
        log += "W" + std::to_string(count) + " ";
        sent.insert(sent.end(), words, words + count);
    }
    static std::string hex(char kind, uint8 v)
    {
        const char* digits = "0123456789ABCDEF";
        return std::string(1, kind) + digits[v >> 4] + digits[v & 15] + " ";
    }
};

TEST(SpiPanelTest, AnAreaIsSentAsItsWindowThenAMemoryWriteOfItsPixels)
{
    RecordingBus bus;
    const std::vector<uint16> pixels(40 * 20, 0xF81F);
    // The last columns and lines of a 240 x 320 panel: the page's end needs its high byte.
    sendToPanel(bus, Rect(200, 300, 40, 20), pixels.data());
    EXPECT_EQ("C2A P00 PC8 P00 PEF C2B P01 P2C P01 P3F C2C W800 ", bus.log);
    EXPECT_EQ(pixels, bus.sent);

    bus.log.clear();
    sendToPanel(bus, Rect(5, 5, 0, 3), pixels.data());
    EXPECT_EQ("", bus.log) << "an empty area sends nothing";
}

// A 6 x 4 panel whose memory starts as 0 everywhere; pixels are numbered 1, 2, 3... in the
// order they are sent.
class SpiPanelModelTest : public ::testing::Test
{
protected:
    static const uint16 W = 6;
    static const uint16 H = 4;

    void window(uint16 firstColumn, uint16 lastColumn, uint16 firstPage, uint16 lastPage)
    {
        const uint8 columns[4] = {0, static_cast<uint8>(firstColumn), 0, static_cast<uint8>(lastColumn)};
        const uint8 pages[4] = {0, static_cast<uint8>(firstPage), 0, static_cast<uint8>(lastPage)};
        model.command(panel::COLUMN_ADDRESS_SET);
        model.parameters(columns, 4);
        model.command(panel::PAGE_ADDRESS_SET);
        model.parameters(pages, 4);
    }
    void send(uint32 count)
    {
        std::vector<uint16> words(count);
        for (uint16& w : words)
        {
            w = ++numbered;
        }
        model.pixels(words.data(), count);
    }
    /// The memory as rows of numbers, "." for pixels never written.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        for (uint16 y = 0; y < H; y++)
        {
            std::string row;
            for (uint16 x = 0; x < W; x++)
            {
                const uint16 v = model.memory()[y * W + x];
                row += (x ? " " : "") + (v ? std::to_string(v) : std::string("."));
            }
            out.push_back(row);
        }
        return out;
    }

    uint16 memory[W * H];
    SpiPanelModel model{memory, W, H};
    uint16 numbered = 0;
};

TEST_F(SpiPanelModelTest, MemoryWriteFillsTheWindowLineByLineAndWrapsToItsCorner)
{
    window(1, 3, 1, 2);
    model.command(panel::MEMORY_WRITE);
    send(2);
    send(6); // a stream split anywhere; the last two of eight wrap to the corner
    EXPECT_EQ((std::vector<std::string>{". . . . . .", ". 7 8 3 . .", ". 4 5 6 . .", ". . . . . ."}), rows());
}

TEST_F(SpiPanelModelTest, PixelsOfTheWindowOutsideTheMemoryAreLost)
{
    window(4, 7, 2, 5); // four columns and pages from (4, 2): a quarter of it is in the memory
    model.command(panel::MEMORY_WRITE);
    send(16);
    EXPECT_EQ((std::vector<std::string>{". . . . . .", ". . . . . .", ". . . . 1 2", ". . . . 5 6"}), rows());
}

TEST_F(SpiPanelModelTest, OnlyAMemoryWriteTakesPixelsAndAnyCommandEndsIt)
{
    window(0, 5, 0, 3);
    send(3); // before the memory write
    model.command(panel::MEMORY_WRITE);
    send(2);
    model.command(0x00); // a command the model does not know
    send(1);
    model.command(panel::MEMORY_WRITE); // starts again at the window's corner
    send(1);
    EXPECT_EQ((std::vector<std::string>{"7 5 . . . .", ". . . . . .", ". . . . . .", ". . . . . ."}), rows());
}

TEST_F(SpiPanelModelTest, WindowParametersMayArriveByteByByte)
{
    const uint8 columns[4] = {0, 4, 0, 2}; // ends before it starts: one column wide
    model.command(panel::COLUMN_ADDRESS_SET);
    for (const uint8 b : columns)
    {
        model.parameters(&b, 1);
    }
    const uint8 pages[4] = {0, 1, 0, 2};
    model.command(panel::PAGE_ADDRESS_SET);
    model.parameters(pages, 1);
    model.parameters(pages + 1, 3);
    model.command(panel::MEMORY_WRITE);
    send(3);
    EXPECT_EQ((std::vector<std::string>{". . . . . .", ". . . . 3 .", ". . . . 2 .", ". . . . . ."}), rows())
        << "the third pixel wraps onto the first";
}
} // namespace
