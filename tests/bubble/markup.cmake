verodesk_add_test(tst_markup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_markup.cpp LABELS bubble)
verodesk_add_test(tst_quizwindow SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_quizwindow.cpp LABELS bubble)
verodesk_add_test(tst_picbrowser SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_picbrowser.cpp LABELS bubble)
