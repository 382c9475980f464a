# Cross build for Debian multiarch: the compilers of crossbuild-essential-<arch>,
# the target's libraries from the <arch> packages under /usr/lib/<triple>, and
# the Qt host tools (moc, uic, rcc, lrelease) of the build machine.
# Included by the per-architecture toolchain files, which set VERODESK_TRIPLE.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_LIBRARY_ARCHITECTURE ${VERODESK_TRIPLE})

set(CMAKE_C_COMPILER ${VERODESK_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${VERODESK_TRIPLE}-g++)
find_program(CMAKE_STRIP ${VERODESK_TRIPLE}-strip REQUIRED)
find_program(CMAKE_OBJDUMP ${VERODESK_TRIPLE}-objdump)

# Only the target's pkg-config files, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${VERODESK_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Programs (the Qt host tools) come from the build machine; libraries, headers
# and CMake packages only from the target's folders.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_PREFIX_PATH /usr/lib/${VERODESK_TRIPLE}/cmake)
# No emulator is named on purpose: nothing built here is run by the build or
# by ctest directly; emulated runs go through scripts/emulate.sh.
