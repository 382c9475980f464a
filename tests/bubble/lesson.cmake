set(lesson_fixture ${CMAKE_CURRENT_LIST_DIR}/LessonFixture.h ${CMAKE_CURRENT_LIST_DIR}/LessonFixture.cpp)

verodesk_add_test(tst_list_widget SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_list_widget.cpp LABELS bubble)
verodesk_add_test(tst_lesson_window
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lesson_window.cpp ${lesson_fixture}
    LABELS bubble)

# Picture limits depend on the screen width.
foreach(size 1920x1080 1280x720)
    verodesk_add_test(tst_bubble_${size}
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bubble.cpp ${lesson_fixture}
        XVFB ${size} LABELS bubble)
endforeach()
