#ifndef HMI_HAL_NODMA_HPP
#define HMI_HAL_NODMA_HPP

#include <hmi/hal/DMA.hpp>

namespace hmi
{
/// The DMA engine of a system without one: it advertises no capabilities, so every caller
/// draws in software and nothing is ever queued. Its one-slot ring is always full.
class NoDMA : public DMA_Interface
{
public:
    NoDMA() : DMA_Interface(q), q(&b, 1) {}

    virtual uint32_t getBlitCaps() { return 0; }
    virtual void flush() {}
    virtual void signalDMAInterrupt() {}

protected:
    virtual void setupDataCopy(const BlitOp&) { HMI_ASSERT(false && "DMA operation not supported"); }
    virtual void setupDataFill(const BlitOp&) { HMI_ASSERT(false && "DMA operation not supported"); }

    LockFreeDMA_Queue q;
    BlitOp b;
};
} // namespace hmi

#endif
