#ifndef HMI_HAL_DMA_HPP
#define HMI_HAL_DMA_HPP

#include <hmi/hal/Atomic.hpp>
#include <hmi/hal/BlitOp.hpp>

namespace hmi
{
enum DMAType
{
    DMA_TYPE_GENERIC = 0,
    DMA_TYPE_GPU2D = 1
};

/// The queue of pending blit operations between the drawing thread and the DMA engine.
class DMA_Queue
{
public:
    virtual bool isEmpty() = 0;
    virtual bool isFull() = 0;
    virtual void pushCopyOf(const BlitOp& op) = 0;
    virtual ~DMA_Queue() {}
    virtual void pop() = 0;
    virtual BlitOp* first() = 0;
};

/// A single-producer, single-consumer ring over an array owned by the caller. Only the
/// producer writes head, only the consumer writes tail, each publishes with one atomic
/// exchange after its slot work is done. One slot always stays free, so a ring of capacity
/// n holds at most n - 1 operations and a ring of capacity 1 is always full.
class LockFreeDMA_Queue : public DMA_Queue
{
public:
    LockFreeDMA_Queue(BlitOp* mem, long n) : storage(mem), capacity(n), head(0), tail(0) {}

    virtual bool isEmpty() { return head.load() == tail.load(); }
    virtual bool isFull();
    virtual void pushCopyOf(const BlitOp& op);
    virtual ~LockFreeDMA_Queue() {}
    virtual void pop();
    virtual BlitOp* first() { return &storage[tail.load()]; }

protected:
    BlitOp* storage;
    long capacity;
    atomic_long head;
    atomic_long tail;
};

/// The abstract DMA engine. A concrete engine programs the hardware in setupDataCopy and
/// setupDataFill and calls executeCompleted() when the hardware reports completion.
class DMA_Interface
{
public:
    virtual uint32_t getBlitCaps() = 0;
    virtual void addToQueue(const BlitOp& op);
    virtual void flush() { waitForFrameBufferSemaphore(); }
    virtual void initialize() {}
    virtual void start();
    virtual void signalDMAInterrupt() = 0;
    virtual DMAType getDMAType() { return DMA_TYPE_GENERIC; }
    virtual ~DMA_Interface() {}

    bool isDmaQueueEmpty() { return queue.isEmpty(); }
    bool isDmaQueueFull() { return queue.isFull(); }
    void setAllowed(bool allowed) { isAllowed = allowed; }
    bool getAllowed() const { return isAllowed; }
    void setReserved(bool reserved) { isReserved = reserved; }

protected:
    DMA_Interface(DMA_Queue& dmaQueue)
        : queue(dmaQueue), isExecuting(false), isAllowed(false), isReserved(false)
    {
    }

    virtual void execute();
    virtual void executeCompleted();
    virtual void seedExecution() { start(); }
    virtual void setupDataCopy(const BlitOp& op) = 0;
    virtual void setupDataFill(const BlitOp& op) = 0;
    virtual void enableAlpha(uint8_t) {}
    virtual void disableAlpha() {}
    virtual void enableCopyWithTransparentPixels(uint8_t) {}
    virtual void waitForFrameBufferSemaphore();

    DMA_Queue& queue;
    bool isExecuting;
    bool isAllowed;
    bool isReserved;
};
} // namespace hmi

#endif
