target_sources(verodesk_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/LessonMarkup.h ${CMAKE_CURRENT_LIST_DIR}/LessonMarkup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/API_MyAPI_markup.cpp
)
