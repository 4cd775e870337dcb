# Cross build for 64-bit ARM Linux with Debian's cross compilers
# (g++-aarch64-linux-gnu).  Test programs run under qemu-user with the
# cross sysroot, so CTest and the oracle scripts reach them through the
# emulator named in CMAKE_CROSSCOMPILING_EMULATOR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(ZRV_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${ZRV_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${ZRV_CROSS_TRIPLE}-g++)
set(ZRV_CROSS_SYSROOT /usr/${ZRV_CROSS_TRIPLE})

set(CMAKE_FIND_ROOT_PATH ${ZRV_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ZRV_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZRV_QEMU_AARCH64} -L ${ZRV_CROSS_SYSROOT})
