# The part every Linux cross toolchain of ours shares. The including file sets ZB_CROSS_TRIPLET
# (the Debian multiarch triplet) and ZB_CROSS_QEMU (the qemu-user program for the target) first.
#
# The target's libraries come from Debian multiarch (/usr/lib/<triplet>, /usr/include/<triplet>),
# its C library from the cross compiler's /usr/<triplet>. What the build makes runs under
# qemu-user, so CTest and gtest discovery run the test programs through the emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_LIBRARY_ARCHITECTURE ${ZB_CROSS_TRIPLET})

if(ZB_CROSS_CLANG)
  set(CMAKE_C_COMPILER clang)
  set(CMAKE_CXX_COMPILER clang++)
  set(CMAKE_C_COMPILER_TARGET ${ZB_CROSS_TRIPLET})
  set(CMAKE_CXX_COMPILER_TARGET ${ZB_CROSS_TRIPLET})
else()
  set(CMAKE_C_COMPILER ${ZB_CROSS_TRIPLET}-gcc)
  set(CMAKE_CXX_COMPILER ${ZB_CROSS_TRIPLET}-g++)
endif()

# Libraries and headers of the target only; programs (python3, the host's tools) of the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ZB_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# pkg-config reads the target's .pc files, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${ZB_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Read by the try-compiles too, which do not see the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZB_CROSS_CLANG)

# There is no GPU under the emulator: the vendor-neutral EGL is given no vendor, so it answers
# "no display" at once (the host's vendor would hang it) and the harness draws with the null
# renderer.
set(CMAKE_CROSSCOMPILING_EMULATOR env __EGL_VENDOR_LIBRARY_DIRS=/dev/null/no-vendors
    ${ZB_CROSS_QEMU} -L /usr/${ZB_CROSS_TRIPLET})

# No GPU, window or JVM under the emulator: the desktop app, the JNI library and the benchmarks
# are left out (the game runs headless on the null renderer).
set(CMAKE_DISABLE_FIND_PACKAGE_JNI ON)
set(CMAKE_DISABLE_FIND_PACKAGE_benchmark ON)
