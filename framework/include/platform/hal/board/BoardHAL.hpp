#ifndef HMI_PLATFORM_HAL_BOARD_BOARDHAL_HPP
#define HMI_PLATFORM_HAL_BOARD_BOARDHAL_HPP

#include <hmi/hal/HAL.hpp>

namespace hmi
{
class BoardHAL;

/// An image of the display in memory: RGB565 pixels in the frame buffer's orientation, lines
/// stride pixels apart.
struct FrameImage
{
    const uint16* pixels;
    uint32 stride;
};

/// Told of every frame of the board's loop: before the frame's tick samples its input, and
/// after the frame has been drawn. The checked images use it to play input and write images.
class BoardFrameHook
{
public:
    virtual ~BoardFrameHook() {}
    virtual void beforeFrame(BoardHAL& hal, uint32 frame) = 0;
    virtual void afterFrame(BoardHAL& hal, uint32 frame) = 0;
};

/// The HAL of a board whose display controller scans a frame buffer in RAM (an LCD-TFT
/// controller, or here the emulated board's memory): the shown buffer is an address the
/// controller is given, frames are paced by a 60 Hz tick whose interrupt raises the vertical
/// sync, and the super-loop runs one frame after each of them.
///
/// The board's own parts are three functions of the board support (mps2/): start the frame
/// tick, and mask and unmask interrupts.
class BoardHAL : public HAL
{
public:
    BoardHAL(DMA_Interface& dmaInterface, LCD& display, TouchController& tc, uint16 width, uint16 height);

    /// The super-loop: waits for each vertical sync, then runs the frame (back porch: swap and
    /// tick; front porch). Returns once stop() was called from a frame hook.
    void taskEntry() override;
    uint16* getTFTFrameBuffer() const override { return shownBuffer; }
    void setTFTFrameBuffer(uint16* address) override;
    void configureInterrupts() override {}
    void enableInterrupts() override;
    void disableInterrupts() override;
    /// Starts the frame tick.
    void enableLCDControllerInterrupt() override;
    bool sampleKey(uint8& key) override;

    /// Uses three buffers of the display's size, as the simulator does: the shown one, the
    /// one drawn into, and the animation storage. They are cleared to black.
    void useFrameBuffers(uint16* first, uint16* second, uint16* animationStorage);

    /// What the display shows once the frame just run is out: after a tick that drew, the
    /// finished frame waiting in the client buffer for the next swap, else the shown buffer.
    virtual FrameImage displayedImage();

    void setFrameHook(BoardFrameHook* hook) { frameHook = hook; }
    /// The key the next tick hands to the application (0 for none).
    void pressKey(uint8 key) { pendingKey = key; }
    /// Ends the loop after the current frame.
    void stop() { running = false; }
    uint32 getFramesRun() const { return framesRun; }

    /// The frame tick's interrupt: one vertical sync.
    static void frameTickInterrupt();

    /// Frames per second of the frame tick.
    static const uint32 FRAME_RATE = 60;

private:
    uint16* shownBuffer;
    BoardFrameHook* frameHook;
    uint32 framesRun;
    volatile bool running;
    uint8 pendingKey;
};

/// The board support: what BoardHAL asks of the particular board.
namespace board
{
/// Starts a periodic interrupt at framesPerSecond that calls BoardHAL::frameTickInterrupt.
void startFrameTick(uint32 framesPerSecond);
void enableInterrupts();
void disableInterrupts();
/// A free-running clock for measurements: started once, then its ticks (clockHz a second,
/// wrapping at 2^32). Under QEMU with -icount shift=0 every instruction takes 1 ns, so a tick
/// of the MPS2 boards' 25 MHz clock is 40 instructions.
void startClock();
uint32 clockTicks();
uint32 clockHz();
/// Bytes of the stack the image reserves, and the most of them used so far (the start-up code
/// paints the stack; the deepest word no longer painted marks the use).
uint32 stackSize();
uint32 stackUsed();
} // namespace board
} // namespace hmi

#endif
