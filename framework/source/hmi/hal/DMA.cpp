/*
 * Keeps blit operations in a ring buffer and feeds them to the DMA engine one at a time.
 * addToQueue pushes a copy and seeds execution; executeCompleted pops the finished operation and
 * starts the next. The frame-buffer semaphore stays taken until the queue runs dry, which keeps
 * software drawing out meanwhile.
 */
#include <hmi/hal/DMA.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/hal/OSWrappers.hpp>

namespace hmi
{
namespace
{
// Distance from head forward to tail; 0 or less counts as that plus the capacity.
long freeDistance(long head, long tail, long capacity)
{
    long d = tail - head;
    // With capacity 4, head 3 and tail 0 give -3 + 4 = 1, a full ring; equal indices give 4.
    if (d <= 0)
    {
        d += capacity;
    }
    return d;
}
} // namespace

bool LockFreeDMA_Queue::isFull()
{
    // One slot stays unused, because a completely filled ring would have head equal to tail and
    // look empty.
    return freeDistance(head.load(), tail.load(), capacity) <= 1;
}

void LockFreeDMA_Queue::pushCopyOf(const BlitOp& op)
{
    const long h = head.load();
    if (freeDistance(h, tail.load(), capacity) <= 1)
    {
        HMI_ASSERT(false && "LockFreeDMA_Queue overflow!");
        return;
    }
    storage[h] = op;
    // The slot is filled before head moves, so the consumer cannot meet an unwritten entry.
    atomic_set(head, (h + 1) == capacity ? 0 : h + 1);
}

void LockFreeDMA_Queue::pop()
{
    if (isEmpty())
    {
        HMI_ASSERT(!isEmpty() && "LockFreeDMA_Queue underflow!");
        return;
    }
    const long t = tail.load();
    atomic_set(tail, (t + 1) == capacity ? 0 : t + 1);
}

void DMA_Interface::addToQueue(const BlitOp& op)
{
    // Spins until the consumer has made room.
    while (queue.isFull())
    {
    }
    // The wait above needs interrupts on, since completed operations free the slots.
    HAL::getInstance()->disableInterrupts();
    // The engine owns the frame buffer from now until its queue runs dry.
    OSWrappers::tryTakeFrameBufferSemaphore();
    HAL::getInstance()->setRenderingMethod(HAL::HARDWARE);
    queue.pushCopyOf(op);
    seedExecution();
    HAL::getInstance()->enableInterrupts();
}

void DMA_Interface::start()
{
    if (!queue.isEmpty() && isAllowed && !isExecuting)
    {
        execute();
    }
}

void DMA_Interface::execute()
{
    isExecuting = true;
    const BlitOp& op = *queue.first();
    switch (op.operation)
    {
    case BLIT_OP_COPY:
    case BLIT_OP_COPY_ARGB8888:
    case BLIT_OP_COPY_ARGB8888_WITH_ALPHA:
    case BLIT_OP_COPY_L8:
    case BLIT_OP_COPY_A4:
    case BLIT_OP_COPY_A8:
    case BLIT_OP_COPY_16BIT:
        disableAlpha();
        setupDataCopy(op);
        break;
    case BLIT_OP_FILL:
    case BLIT_OP_FILL_16BIT:
        disableAlpha();
        setupDataFill(op);
        break;
    case BLIT_OP_COPY_WITH_ALPHA:
        enableAlpha(op.alpha);
        setupDataCopy(op);
        break;
    case BLIT_OP_FILL_WITH_ALPHA:
        enableAlpha(op.alpha);
        setupDataFill(op);
        break;
    default:
        HMI_ASSERT(false && "DMA::execute() invalid BlitOp");
        break;
    }
}

void DMA_Interface::executeCompleted()
{
    if (!queue.isEmpty() && isExecuting)
    {
        // Popped only after completion, because execute() refers to the slot itself and a push
        // could otherwise overwrite it.
        queue.pop();
        isExecuting = false;
    }
    if (!queue.isEmpty())
    {
        execute();
    }
    else
    {
        // The queue ran dry: give back the frame buffer taken in addToQueue.
        OSWrappers::giveFrameBufferSemaphoreFromISR();
    }
}

void DMA_Interface::waitForFrameBufferSemaphore()
{
    OSWrappers::takeFrameBufferSemaphore();
    OSWrappers::giveFrameBufferSemaphore();
}
} // namespace hmi
