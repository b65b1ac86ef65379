# 32-bit ARM with hardware floats (a phone's armeabi-v7a) with Debian's cross g++;
# -DZB_CROSS_CLANG=ON uses clang.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(ZB_CROSS_TRIPLET arm-linux-gnueabihf)
set(ZB_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
