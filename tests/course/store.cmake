# Course store and the course tool.
verodesk_add_test(tst_coursestore SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_coursestore.cpp)
verodesk_add_test(tst_coursetool SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_coursetool.cpp)
add_dependencies(tst_coursetool verodesk-course)
target_compile_definitions(tst_coursetool PRIVATE
    VERODESK_COURSE_TOOL="$<TARGET_FILE:verodesk-course>")
verodesk_add_test(tst_coursecheck SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_coursecheck.cpp)
add_dependencies(tst_coursecheck verodesk-course)
target_compile_definitions(tst_coursecheck PRIVATE
    VERODESK_COURSE_TOOL="$<TARGET_FILE:verodesk-course>")
