# Subject page, class list and lesson entries; figures need the design screen.
verodesk_add_test(tst_catalog SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_catalog.cpp
    XVFB 1920x1080 LABELS course)
verodesk_add_test(tst_subjectselect SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_subjectselect.cpp
    XVFB 1920x1080 LABELS course)
verodesk_add_test(tst_classlist SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_classlist.cpp
    XVFB 1920x1080 LABELS course)
