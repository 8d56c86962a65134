// Start-up of the Arm MPS2 boards as QEMU emulates them (mps2-an500: Cortex-M7; mps2-an385:
// Cortex-M3; an image for Cortex-M0+ uses the same map): the vector table, the reset handler
// that prepares memory and the C++ run-time and calls main, the faults, and the frame tick on
// the CMSDK APB timer 0 (at 0x40000000, interrupt 8, clocked at 25 MHz).

#include <platform/hal/board/BoardHAL.hpp>
#include <platform/hal/board/Semihosting.hpp>

#include <hmi/hal/Types.hpp>

#include <cstdint>

extern "C"
{
    // From the linker script (mps2.ld).
    extern hmi::uint32 _sidata;
    extern hmi::uint32 _sdata;
    extern hmi::uint32 _edata;
    extern hmi::uint32 _sbss;
    extern hmi::uint32 _ebss;
    extern hmi::uint32 _shbss;
    extern hmi::uint32 _ehbss;
    extern hmi::uint32 _sstack;
    extern hmi::uint32 _estack;
    extern void (*__preinit_array_start[])();
    extern void (*__preinit_array_end[])();
    extern void (*__init_array_start[])();
    extern void (*__init_array_end[])();

    int main(int argc, char** argv);

    void Reset_Handler();
    void HardFault_Handler();
    void Timer0_Handler();
}

namespace
{
volatile hmi::uint32& reg(hmi::uint32 address)
{
    return *reinterpret_cast<volatile hmi::uint32*>(address);
}

const hmi::uint32 TIMER0 = 0x40000000;
const hmi::uint32 TIMER_CTRL = TIMER0 + 0x00;
const hmi::uint32 TIMER_VALUE = TIMER0 + 0x04;
const hmi::uint32 TIMER_RELOAD = TIMER0 + 0x08;
const hmi::uint32 TIMER_INTCLEAR = TIMER0 + 0x0C;
const hmi::uint32 TIMER_CTRL_ENABLE = 1u << 0;
const hmi::uint32 TIMER_CTRL_IRQ_ENABLE = 1u << 3;
const hmi::uint32 TIMER_CLOCK_HZ = 25000000;
const hmi::uint32 TIMER0_IRQ = 8;
// Timer 1 runs free as the board's clock for measurements.
const hmi::uint32 TIMER1 = 0x40001000;

const hmi::uint32 NVIC_ISER0 = 0xE000E100;
const hmi::uint32 SCB_CPACR = 0xE000ED88;

void unexpectedInterrupt()
{
    hmi::semihosting::print("Unexpected interrupt\n", true);
    hmi::semihosting::exit(134);
}

typedef void (*Handler)();

/// What an unused word of the stack holds: the reset handler paints the stack with it.
const hmi::uint32 STACK_PAINT = 0x5AC3A55Au;
} // namespace

// The vector table: initial stack, the core's exceptions, then the board's interrupts up to the
// timer's.
__attribute__((section(".vectors"), used)) const Handler vectorTable[16 + TIMER0_IRQ + 1] = {
    reinterpret_cast<Handler>(&_estack),
    Reset_Handler,
    unexpectedInterrupt, // NMI
    HardFault_Handler,
    HardFault_Handler, // MemManage
    HardFault_Handler, // BusFault
    HardFault_Handler, // UsageFault
    0,
    0,
    0,
    0,
    unexpectedInterrupt, // SVCall
    unexpectedInterrupt, // DebugMonitor
    0,
    unexpectedInterrupt, // PendSV
    unexpectedInterrupt, // SysTick
    unexpectedInterrupt, // 0 UART 0 receive
    unexpectedInterrupt, // 1 UART 0 transmit
    unexpectedInterrupt, // 2 UART 1 receive
    unexpectedInterrupt, // 3 UART 1 transmit
    unexpectedInterrupt, // 4 UART 2 receive
    unexpectedInterrupt, // 5 UART 2 transmit
    unexpectedInterrupt, // 6 GPIO 0
    unexpectedInterrupt, // 7 GPIO 1
    Timer0_Handler,      // 8 timer 0
};

void Reset_Handler()
{
    // Paints the stack below what this handler uses, so that the deepest use can be told.
    hmi::uint32* sp;
    __asm__ volatile("mov %0, sp" : "=r"(sp));
    for (hmi::uint32* word = &_sstack; word < sp - 16; word++)
    {
        *word = STACK_PAINT;
    }
#if defined(__ARM_FP)
    // The FPU before any floating-point instruction: full access for both coprocessors.
    reg(SCB_CPACR) |= 0xFu << 20;
    __asm__ volatile("dsb\n\tisb" ::: "memory");
#endif
    hmi::uint32* src = &_sidata;
    for (hmi::uint32* dst = &_sdata; dst < &_edata;)
    {
        *dst++ = *src++;
    }
    for (hmi::uint32* dst = &_sbss; dst < &_ebss;)
    {
        *dst++ = 0;
    }
    // The checked images' own zeroed data, where a memory layout keeps it apart (else empty).
    for (hmi::uint32* dst = &_shbss; dst < &_ehbss;)
    {
        *dst++ = 0;
    }
    for (void (**init)() = __preinit_array_start; init < __preinit_array_end; init++)
    {
        (*init)();
    }
    for (void (**init)() = __init_array_start; init < __init_array_end; init++)
    {
        (*init)();
    }
    // A board has no command line; a checked image asks the host for one.
    const int status = main(0, 0);
    hmi::semihosting::exit(status);
}

void HardFault_Handler()
{
    hmi::semihosting::print("Hard fault\n", true);
    hmi::semihosting::exit(134);
}

void Timer0_Handler()
{
    reg(TIMER_INTCLEAR) = 1;
    hmi::BoardHAL::frameTickInterrupt();
}

namespace hmi
{
namespace board
{
void startFrameTick(uint32 framesPerSecond)
{
    const uint32 reload = (TIMER_CLOCK_HZ + framesPerSecond / 2) / framesPerSecond - 1;
    reg(TIMER_CTRL) = 0;
    reg(TIMER_RELOAD) = reload;
    reg(TIMER_VALUE) = reload;
    reg(TIMER_INTCLEAR) = 1;
    reg(NVIC_ISER0) = 1u << TIMER0_IRQ;
    reg(TIMER_CTRL) = TIMER_CTRL_ENABLE | TIMER_CTRL_IRQ_ENABLE;
}

void startClock()
{
    reg(TIMER1 + 0x00) = 0;
    reg(TIMER1 + 0x08) = 0xFFFFFFFFu;
    reg(TIMER1 + 0x04) = 0xFFFFFFFFu;
    reg(TIMER1 + 0x00) = TIMER_CTRL_ENABLE;
}

uint32 clockTicks()
{
    // The timer counts down.
    return 0xFFFFFFFFu - reg(TIMER1 + 0x04);
}

uint32 clockHz()
{
    return TIMER_CLOCK_HZ;
}

uint32 stackSize()
{
    return static_cast<uint32>(reinterpret_cast<uintptr_t>(&_estack) - reinterpret_cast<uintptr_t>(&_sstack));
}

uint32 stackUsed()
{
    const uint32* word = &_sstack;
    while (word < &_estack && *word == STACK_PAINT)
    {
        word++;
    }
    return static_cast<uint32>(reinterpret_cast<uintptr_t>(&_estack) - reinterpret_cast<uintptr_t>(word));
}

void enableInterrupts()
{
    __asm__ volatile("cpsie i" ::: "memory");
}

void disableInterrupts()
{
    __asm__ volatile("cpsid i" ::: "memory");
}
} // namespace board
} // namespace hmi
