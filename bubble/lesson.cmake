target_sources(verodesk_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/API_MyListWidget.h
    ${CMAKE_CURRENT_LIST_DIR}/API_MyListWidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Frame_PicBubble.h
    ${CMAKE_CURRENT_LIST_DIR}/Frame_PicBubble.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Frame_Bubble.h
    ${CMAKE_CURRENT_LIST_DIR}/Frame_Bubble.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Learning_BubbleMode.h
    ${CMAKE_CURRENT_LIST_DIR}/Learning_BubbleMode.cpp
    ${CMAKE_SOURCE_DIR}/forms/Frame_PicBubble.ui
    ${CMAKE_SOURCE_DIR}/forms/Frame_Bubble.ui
    ${CMAKE_SOURCE_DIR}/forms/Learning_BubbleMode.ui
)
