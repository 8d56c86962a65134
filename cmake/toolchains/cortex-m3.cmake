# Cortex-M3, soft float (QEMU mps2-an385).
set(HMI_CPU_FLAGS "-mcpu=cortex-m3 -mthumb -mfloat-abi=soft")
set(HMI_BOARD_CPU cortex-m3 CACHE STRING "The Cortex-M core of the board images")
include(${CMAKE_CURRENT_LIST_DIR}/arm-none-eabi.cmake)
