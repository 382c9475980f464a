# Single instance: a probe program started many times by the test.
add_executable(singleapp_probe ${CMAKE_CURRENT_LIST_DIR}/singleapp_probe.cpp)
target_link_libraries(singleapp_probe PRIVATE verodesk_core)
verodesk_add_test(tst_singleapplication SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_singleapplication.cpp)
target_compile_definitions(tst_singleapplication PRIVATE
    SINGLEAPP_PROBE="$<TARGET_FILE:singleapp_probe>")
add_dependencies(tst_singleapplication singleapp_probe)

verodesk_add_test(tst_homepage SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_homepage.cpp)
verodesk_add_test(tst_launcher SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_launcher.cpp)

# --version and --help, also of the real program.
verodesk_add_test(tst_commandline SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_commandline.cpp)
target_compile_definitions(tst_commandline PRIVATE VERODESK_BINARY="$<TARGET_FILE:Verodesk>")
add_dependencies(tst_commandline Verodesk)

# Every visible text is drawn by a font that has its characters, in "en" and "zh".
verodesk_add_test(tst_fontcoverage SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_fontcoverage.cpp)
