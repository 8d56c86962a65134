# Cortex-M7 with the double-precision FPU, hard-float calling convention (QEMU mps2-an500).
set(HMI_CPU_FLAGS "-mcpu=cortex-m7 -mthumb -mfpu=fpv5-d16 -mfloat-abi=hard")
set(HMI_BOARD_CPU cortex-m7 CACHE STRING "The Cortex-M core of the board images")
include(${CMAKE_CURRENT_LIST_DIR}/arm-none-eabi.cmake)
