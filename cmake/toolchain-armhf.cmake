# Cross build for 32-bit ARM (hard-float) with Debian's arm-linux-gnueabihf
# toolchain; the dependencies are the :armhf development packages that multiarch
# puts into /usr/lib/arm-linux-gnueabihf (scripts/deps-arm.sh installs them).
# Programs built here run under qemu-arm, which CTest, gtest_discover_tests and
# custom commands on built executables pick up from CMAKE_CROSSCOMPILING_EMULATOR.
#
# The content tools (tools/, e.g. mkpack) are built for ARM here too and run under
# the emulator, rather than imported from a second, native build: one tree to
# configure, nothing to keep in step, and the tools' own code and tests run on the
# target's type sizes as well. CMake puts the emulator in front of a tool wherever
# it is run by target name (add_custom_command, add_test). A test program that
# starts a tool itself must go through the emulator too, since without
# binfmt_misc the kernel will not execute an ARM file: through the shell it puts
# GAME_TOOL_LAUNCHER (tests/CMakeLists.txt) in front of the tool's path.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# A32 code rather than the toolchain's default Thumb-2: a Thumb function's address
# has bit 0 set, and GCC's UBSan then reports every reference bound to a function
# (a function name passed to std::function or std::pair, say) as misaligned.
# Type sizes, signedness of char and the calling convention are the same in both.
set(CMAKE_C_FLAGS_INIT "-marm")
set(CMAKE_CXX_FLAGS_INIT "-marm")

# Multiarch has no separate sysroot: headers live in /usr/include (+ the compiler's
# own arm-linux-gnueabihf folder) and libraries in /usr/lib/arm-linux-gnueabihf,
# which CMAKE_LIBRARY_ARCHITECTURE makes find_library prefer over the native ones.
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The native pkg-config, reading only the armhf .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# scripts/run-arm.sh starts qemu-arm with the armhf library folders and the
# sanitizer options that work under it.
get_filename_component(GAME_ARM_RUNNER "${CMAKE_CURRENT_LIST_DIR}/../scripts/run-arm.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${GAME_ARM_RUNNER}")
