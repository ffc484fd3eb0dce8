# Build for WebAssembly (wasm32-wasi) with Debian's clang 14, wasi-libc and
# the libc++ for wasm32 (packages clang-14, lld-14, wasi-libc,
# libc++-14-dev-wasm32, libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32).
# Debian's clang finds that sysroot itself, in /usr/include/wasm32-wasi and
# /usr/lib/wasm32-wasi. The programs are <name>.wasm and run under Node's
# WASI through wasi-run.sh.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# The platform file of that system name: CMake itself has none.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

find_program(CMAKE_CXX_COMPILER NAMES clang++-14 clang++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES clang-14 clang)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)

# wasm32's libc++abi is built without exception support (it has no
# __cxa_throw), so nothing may throw; failures are found by nothrow checks.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
# The whole 4 GiB of the 32-bit address space may be used, so that an
# allocation too large for it fails inside malloc, never by a trap; the
# stack is 1 MiB, laid below the data so that running off it traps at once
# instead of overwriting them.
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "-Wl,--max-memory=4294967296 -Wl,-z,stack-size=1048576 -Wl,--stack-first")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR sh ${CMAKE_CURRENT_LIST_DIR}/wasi-run.sh)
