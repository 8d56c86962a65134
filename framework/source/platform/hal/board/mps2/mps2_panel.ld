/* Memory of the Cortex-M3 MPS2 board (QEMU mps2-an385) for an image whose display is an SPI
   panel with its own memory: all the RAM the program has is the board's 16 KB FPGA block RAM
   at 0x01000000, its data, zeroed data and the stack, which takes the rest of the bank. The
   panel's memory lies in the 16 MB PSRAM at 0x21000000 (the model of the panel's controller,
   not the board's RAM), and what only the checked images have (their command line, input
   script, image line buffer) in the SSRAM at 0x20000000: neither counts against the 16 KB.
   The link fails when the program's data does not leave MIN_STACK bytes of stack. */

MEMORY
{
    FLASH   (rx)  : ORIGIN = 0x00000000, LENGTH = 4M
    RAM     (rwx) : ORIGIN = 0x01000000, LENGTH = 16K
    HOSTRAM (rwx) : ORIGIN = 0x20000000, LENGTH = 4M
    PANEL   (rw)  : ORIGIN = 0x21000000, LENGTH = 16M
}

ENTRY(Reset_Handler)

MIN_STACK = 2048;

SECTIONS
{
    INCLUDE mps2_program.ld

    .hostbss (NOLOAD) :
    {
        . = ALIGN(4);
        _shbss = .;
        *libhmi_board_check.a:*(.bss .bss.* COMMON)
        . = ALIGN(4);
        _ehbss = .;
    } > HOSTRAM

    .bss (NOLOAD) :
    {
        . = ALIGN(4);
        _sbss = .;
        *(.bss .bss.*)
        *(COMMON)
        . = ALIGN(4);
        _ebss = .;
    } > RAM

    .panel (NOLOAD) :
    {
        . = ALIGN(32);
        *(.panel .panel.*)
    } > PANEL

    .stack (NOLOAD) :
    {
        . = ALIGN(8);
        _sstack = .;
        . = ORIGIN(RAM) + LENGTH(RAM);
        _estack = .;
    } > RAM
    ASSERT(_estack - _sstack >= MIN_STACK, "the 16 KB of RAM leave less than MIN_STACK bytes of stack")

    /DISCARD/ : { *(.fini_array*) *(.fini) }
}
