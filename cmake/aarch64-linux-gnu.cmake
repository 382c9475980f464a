# 64-bit Raspberry Pi OS (Debian arm64).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(VERODESK_TRIPLE aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
