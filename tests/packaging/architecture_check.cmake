# cmake -DCOMPILER=... -DSOURCE=... -DWORK=... -DGOOD=<a library of the target>
#       -P architecture_check.cmake
# The configure-time check refuses a library of another machine, by name,
# and takes one of the target's. With -DLIB=... it checks that one library.
set(CMAKE_CXX_COMPILER ${COMPILER})
include(${SOURCE}/cmake/TargetArchitecture.cmake)
if(DEFINED LIB)
    verodesk_check_libraries(${LIB})
    return()
endif()

function(check library expect_failure)
    execute_process(COMMAND ${CMAKE_COMMAND} -DCOMPILER=${COMPILER} -DSOURCE=${SOURCE}
                            -DLIB=${library} -P ${CMAKE_CURRENT_LIST_FILE}
                    RESULT_VARIABLE failed ERROR_VARIABLE errors)
    string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
    if(expect_failure AND NOT failed)
        message(FATAL_ERROR "${library} of another machine was taken")
    elseif(expect_failure AND NOT errors MATCHES "is not built for ${VERODESK_DEB_ARCH}")
        message(FATAL_ERROR "no clear message for ${library}: ${errors}")
    elseif(NOT expect_failure AND failed)
        message(FATAL_ERROR "${library} of the target was refused: ${errors}")
    endif()
endfunction()

check(${GOOD} FALSE)
# An ELF header of a 64-bit shared library for another machine (x86-64 or aarch64).
if(VERODESK_ELF_MACHINE EQUAL 62)
    set(other "\\267")
else()
    set(other "\\076")
endif()
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND sh -c "printf '\\177ELF\\002\\001\\001\\000\\000\\000\\000\\000\\000\\000\\000\\000\\003\\000${other}\\000' > '${WORK}/libother.so'"
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "could not write ${WORK}/libother.so")
endif()
check(${WORK}/libother.so TRUE)
message(STATUS "architecture check: the target's library taken, the other refused")
