target_sources(verodesk_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/API_MyListWidget.h
    ${CMAKE_CURRENT_LIST_DIR}/API_MyListWidget.cpp
)
