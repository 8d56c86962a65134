/* Memory of the MPS2 boards as QEMU models them: the program in the 4 MB SSRAM at 0 (the
   board's "flash"; QEMU loads the image there), data in the 4 MB SSRAM at 0x20000000. The
   frame buffers have a section of their own, apart from the program's data, as a board's
   external SDRAM would hold them; so do the stack and its size. */

MEMORY
{
    FLASH (rx)  : ORIGIN = 0x00000000, LENGTH = 4M
    RAM   (rwx) : ORIGIN = 0x20000000, LENGTH = 4M
}

ENTRY(Reset_Handler)

HMI_STACK_SIZE = DEFINED(HMI_STACK_SIZE) ? HMI_STACK_SIZE : 0x2000;

SECTIONS
{
    INCLUDE mps2_program.ld

    .bss (NOLOAD) :
    {
        . = ALIGN(4);
        _sbss = .;
        *(.bss .bss.*)
        *(COMMON)
        . = ALIGN(4);
        _ebss = .;
    } > RAM

    .framebuffers (NOLOAD) :
    {
        . = ALIGN(32);
        *(.framebuffers .framebuffers.*)
    } > RAM

    .stack (NOLOAD) :
    {
        . = ALIGN(8);
        _sstack = .;
        . = . + HMI_STACK_SIZE;
        _estack = .;
    } > RAM

    /* Data of the checked images' own that mps2_panel.ld keeps apart; here it is with the rest. */
    PROVIDE(_shbss = 0);
    PROVIDE(_ehbss = 0);

    /DISCARD/ : { *(.fini_array*) *(.fini) }
}
