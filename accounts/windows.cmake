# Login and registration panel, password reset window, field icon.
target_sources(verodesk_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AccountPanel.h
    ${CMAKE_CURRENT_LIST_DIR}/AccountPanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Frame_LineIcon.h
    ${CMAKE_CURRENT_LIST_DIR}/Frame_LineIcon.cpp
    ${CMAKE_CURRENT_LIST_DIR}/User_LoginNew.h
    ${CMAKE_CURRENT_LIST_DIR}/User_LoginNew.cpp
    ${CMAKE_CURRENT_LIST_DIR}/User_ResetPasswd.h
    ${CMAKE_CURRENT_LIST_DIR}/User_ResetPasswd.cpp
    ${PROJECT_SOURCE_DIR}/forms/Frame_LineIcon.ui
    ${PROJECT_SOURCE_DIR}/forms/User_LoginNew.ui
    ${PROJECT_SOURCE_DIR}/forms/User_ResetPasswd.ui
)
