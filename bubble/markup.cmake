target_sources(verodesk_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/LessonMarkup.h ${CMAKE_CURRENT_LIST_DIR}/LessonMarkup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/API_MyAPI_markup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Learning_QAWindow.h ${CMAKE_CURRENT_LIST_DIR}/Learning_QAWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Tool_PicBrowser.h ${CMAKE_CURRENT_LIST_DIR}/Tool_PicBrowser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CloseCodes.h
    ${CMAKE_SOURCE_DIR}/forms/Learning_QAWindow.ui
    ${CMAKE_SOURCE_DIR}/forms/Tool_PicBrowser.ui
)
