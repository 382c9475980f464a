# The Debian architecture of what this tree builds, taken from the compiler's
# target (never from the build machine), and a check that the libraries found
# are built for it: a build for one architecture with the other's libraries
# stops here rather than at the link or, worse, in the package.

execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
                OUTPUT_VARIABLE VERODESK_TARGET_TRIPLE OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed)
if(failed OR NOT VERODESK_TARGET_TRIPLE)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} -dumpmachine failed")
endif()

# Debian architecture and ELF machine number (e_machine) per target.
if(VERODESK_TARGET_TRIPLE MATCHES "^x86_64-")
    set(VERODESK_DEB_ARCH amd64)
    set(VERODESK_ELF_MACHINE 62)
elseif(VERODESK_TARGET_TRIPLE MATCHES "^aarch64-")
    set(VERODESK_DEB_ARCH arm64)
    set(VERODESK_ELF_MACHINE 183)
elseif(VERODESK_TARGET_TRIPLE MATCHES "^arm.*-gnueabihf$")
    set(VERODESK_DEB_ARCH armhf)
    set(VERODESK_ELF_MACHINE 40)
elseif(VERODESK_TARGET_TRIPLE MATCHES "^i[3-6]86-")
    set(VERODESK_DEB_ARCH i386)
    set(VERODESK_ELF_MACHINE 3)
else()
    message(FATAL_ERROR "No Debian architecture known for the target ${VERODESK_TARGET_TRIPLE}")
endif()

# ELF machine number of a shared library (a linker script or missing file: empty).
function(verodesk_elf_machine file out)
    set(${out} "" PARENT_SCOPE)
    if(NOT EXISTS "${file}")
        return()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        return()
    endif()
    file(READ "${file}" machine OFFSET 18 LIMIT 2 HEX)
    string(SUBSTRING "${machine}" 0 2 low)
    string(SUBSTRING "${machine}" 2 2 high)
    math(EXPR number "0x${high}${low}")
    set(${out} ${number} PARENT_SCOPE)
endfunction()

# Every library must be an ELF file of the target's machine.
function(verodesk_check_libraries)
    foreach(file IN LISTS ARGN)
        get_filename_component(real "${file}" REALPATH)
        verodesk_elf_machine("${real}" machine)
        if(NOT machine STREQUAL VERODESK_ELF_MACHINE)
            message(FATAL_ERROR "${file} is not built for ${VERODESK_DEB_ARCH} "
                "(${VERODESK_TARGET_TRIPLE}), the architecture the compiler builds for. "
                "A cross build takes its toolchain file from cmake/ and the target's "
                "development packages: scripts/install-deps.sh --arch ARCH, then "
                "scripts/build.sh --arch ARCH")
        endif()
    endforeach()
endfunction()
