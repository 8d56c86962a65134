# Cortex-M0+ (ARMv6-M), soft float. No exclusive access: the framework's atomics use their
# critical-section port (hmi/hal/Atomic.hpp).
set(HMI_CPU_FLAGS "-mcpu=cortex-m0plus -mthumb -mfloat-abi=soft")
set(HMI_BOARD_CPU cortex-m0plus CACHE STRING "The Cortex-M core of the board images")
include(${CMAKE_CURRENT_LIST_DIR}/arm-none-eabi.cmake)
