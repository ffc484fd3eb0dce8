# Cross build for aarch64 Linux with Debian's g++-aarch64-linux-gnu. The
# programs and the tests run under qemu-user, which takes the target's
# libraries from /usr/aarch64-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(cross_prefix aarch64-linux-gnu)
find_program(CMAKE_CXX_COMPILER NAMES ${cross_prefix}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${cross_prefix}-gcc)

set(CMAKE_FIND_ROOT_PATH /usr/${cross_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(LABS_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LABS_QEMU_AARCH64} -L /usr/${cross_prefix})
