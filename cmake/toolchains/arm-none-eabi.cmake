# Shared part of the Cortex-M toolchain files: Debian's arm-none-eabi GCC with newlib-nano, a
# bare-metal target (no operating system), the sections of every function and object apart
# so that the link keeps only what is used. The including file sets HMI_CPU_FLAGS first.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
set(CMAKE_ASM_COMPILER arm-none-eabi-gcc)
# Compiler checks build a library: a program would need the board's start-up code.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_C_FLAGS_INIT "${HMI_CPU_FLAGS} -ffunction-sections -fdata-sections")
# No exceptions and no run-time type information: the framework uses neither.
set(CMAKE_CXX_FLAGS_INIT "${HMI_CPU_FLAGS} -ffunction-sections -fdata-sections -fno-exceptions -fno-rtti")
set(CMAKE_ASM_FLAGS_INIT "${HMI_CPU_FLAGS}")
# newlib-nano's C library; the board platform brings its own start-up code, so none of the
# C library's is linked.
set(CMAKE_EXE_LINKER_FLAGS_INIT "${HMI_CPU_FLAGS} --specs=nano.specs -nostartfiles -Wl,--gc-sections")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The libraries of an image are searched as one group: the platform's library defines ports
# that the core, linked after it, calls (the assertion report, the C++ run-time).
set(CMAKE_CXX_LINK_EXECUTABLE
    "<CMAKE_CXX_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> -Wl,--start-group <LINK_LIBRARIES> -Wl,--end-group")
