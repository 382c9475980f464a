target_sources(verodesk_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/API_MyListWidget.h
    ${CMAKE_CURRENT_LIST_DIR}/API_MyListWidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Frame_PicBubble.h
    ${CMAKE_CURRENT_LIST_DIR}/Frame_PicBubble.cpp
    ${PROJECT_SOURCE_DIR}/forms/Frame_PicBubble.ui
)
# Bubbles and the lesson window open the quiz window and the picture browser.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/Learning_QAWindow.h AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/Tool_PicBrowser.h)
    target_sources(verodesk_core PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/Frame_Bubble.h
        ${CMAKE_CURRENT_LIST_DIR}/Frame_Bubble.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Learning_BubbleMode.h
        ${CMAKE_CURRENT_LIST_DIR}/Learning_BubbleMode.cpp
        ${PROJECT_SOURCE_DIR}/forms/Frame_Bubble.ui
        ${PROJECT_SOURCE_DIR}/forms/Learning_BubbleMode.ui
    )
endif()
