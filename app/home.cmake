# Home page, launcher and single instance.
target_sources(verodesk_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/QtSingleApplication.h ${CMAKE_CURRENT_LIST_DIR}/QtSingleApplication.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Window_Home.h ${CMAKE_CURRENT_LIST_DIR}/Window_Home.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Frame_APPButton.h ${CMAKE_CURRENT_LIST_DIR}/Frame_APPButton.cpp
    ${PROJECT_SOURCE_DIR}/forms/Window_Home.ui
    ${PROJECT_SOURCE_DIR}/forms/Frame_APPButton.ui
)
