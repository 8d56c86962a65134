#ifndef TESTS_SUPPORT_TESTHAL_HPP
#define TESTS_SUPPORT_TESTHAL_HPP

// A HAL for tests: memory frame buffers, a shown-buffer pointer, a display-controller line
// that tests set, and counters for the frame-buffer lock and the interrupt hooks.
// RecordingDMA stands for a DMA engine with a chosen capability mask: it records every
// operation it is asked to execute and completes it at once. ScriptedTouchController replays
// touch samples.

#include <deque>
#include <hmi/hal/DMA.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/hal/TouchController.hpp>
#include <utility>
#include <vector>

namespace hmi
{
namespace test
{
class RecordingDMA : public DMA_Interface
{
public:
    /// Transfers are allowed from the start, so every queued operation executes at once.
    explicit RecordingDMA(uint32_t caps = 0) : DMA_Interface(ring), ring(slots, 8), capabilities(caps)
    {
        setAllowed(true);
    }

    virtual uint32_t getBlitCaps() { return capabilities; }
    virtual void signalDMAInterrupt() { executeCompleted(); }
    virtual void flush() {}

    void setCaps(uint32_t caps) { capabilities = caps; }

    std::vector<BlitOp> executed;

protected:
    virtual void setupDataCopy(const BlitOp& op) { finish(op); }
    virtual void setupDataFill(const BlitOp& op) { finish(op); }

private:
    void finish(const BlitOp& op)
    {
        executed.push_back(op);
        executeCompleted();
    }

    BlitOp slots[8];
    LockFreeDMA_Queue ring;
    uint32_t capabilities;
};

class ScriptedTouchController : public TouchController
{
public:
    virtual void init() { initialized = true; }
    virtual bool sampleTouch(int32& x, int32& y)
    {
        samples++;
        if (script.empty())
        {
            return false;
        }
        const std::pair<bool, std::pair<int32, int32>> s = script.front();
        script.pop_front();
        x = s.second.first;
        y = s.second.second;
        return s.first;
    }
    void press(int32 x, int32 y) { script.push_back({true, {x, y}}); }
    void release() { script.push_back({false, {0, 0}}); }

    bool initialized = false;
    int samples = 0;
    std::deque<std::pair<bool, std::pair<int32, int32>>> script;
};

class TestHAL : public HAL
{
public:
    TestHAL(DMA_Interface& dmaInterface, LCD& display, TouchController& tc, uint16 width = 240,
            uint16 height = 320)
        : HAL(dmaInterface, display, tc, width, height), buffer0(width * height), buffer1(width * height)
    {
    }

    /// Points the HAL at the test's own buffers; double buffering when asked.
    void useBuffers(bool doubleBuffered)
    {
        setFrameBufferStartAddresses(buffer0.data(), doubleBuffered ? buffer1.data() : nullptr, nullptr);
        shown = buffer0.data();
    }

    /// Counted, so tests can check that a drawing operation holds the frame buffer once.
    virtual uint16* lockFrameBuffer()
    {
        locks++;
        return HAL::lockFrameBuffer();
    }
    virtual void unlockFrameBuffer()
    {
        unlocks++;
        HAL::unlockFrameBuffer();
    }

    virtual uint16* getTFTFrameBuffer() const { return shown; }
    virtual void setTFTFrameBuffer(uint16* address)
    {
        shown = address;
        swaps++;
    }
    virtual void configureInterrupts() { configured++; }
    virtual void enableInterrupts() {}
    virtual void disableInterrupts() {}
    virtual void enableLCDControllerInterrupt() {}
    virtual uint16 getTFTCurrentLine() { return tftLine; }
    virtual bool sampleKey(uint8& key)
    {
        if (pendingKey == 0)
        {
            return false;
        }
        key = pendingKey;
        pendingKey = 0;
        return true;
    }

    // Read access to the frame-cycle state for assertions.
    uint16* fb0() const { return frameBuffer0; }
    uint16* fb1() const { return frameBuffer1; }
    DisplayOrientation requested() const { return requestedOrientation; }
    bool orientationChangePending() const { return displayOrientationChangeRequested; }
    RenderingMethod renderMethod() const { return lastRenderMethod; }
    void setLockDMAToPorch(bool lock) { lockDMAToPorch = lock; }
    void selectAuxiliaryLCD(bool use) { useAuxiliaryLCD = use; }

    std::vector<uint16> buffer0;
    std::vector<uint16> buffer1;
    uint16* shown = nullptr;
    uint16 tftLine = 0xFFFF;
    uint8 pendingKey = 0;
    int swaps = 0;
    int configured = 0;
    int locks = 0;
    int unlocks = 0;
};
} // namespace test
} // namespace hmi

#endif
