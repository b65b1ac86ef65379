# 64-bit ARM (a phone's arm64-v8a) with Debian's cross g++; -DZB_CROSS_CLANG=ON uses clang.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ZB_CROSS_TRIPLET aarch64-linux-gnu)
set(ZB_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
