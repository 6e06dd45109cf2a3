# Cross-builds for 64-bit ARM Linux, the phones' processor, with Debian's cross compiler
# (g++-aarch64-linux-gnu) and Debian's arm64 libraries installed beside the host's (multiarch:
# /usr/lib/aarch64-linux-gnu). Programs built here run under qemu-user; tools/test.sh aarch64
# installs all of it (tools/deps.sh aarch64).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries and packages from the arm64 side only; programs (python3, the emulator) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Test discovery and ctest run the test programs through the emulator. Its arm64 loader and
# libraries are the multiarch ones in /lib and /usr/lib/aarch64-linux-gnu, so no -L is needed.
find_program(MARBLES_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MARBLES_QEMU_AARCH64})
