# 32-bit Raspberry Pi OS (Debian armhf).
set(CMAKE_SYSTEM_PROCESSOR arm)
set(VERODESK_TRIPLE arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
