# Subject selection, class list and lesson entries.
target_sources(verodesk_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Frame_Catalog.h ${CMAKE_CURRENT_LIST_DIR}/Frame_Catalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Window_SubjectSelect.h ${CMAKE_CURRENT_LIST_DIR}/Window_SubjectSelect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Window_ClassList.h ${CMAKE_CURRENT_LIST_DIR}/Window_ClassList.cpp
    ${CMAKE_SOURCE_DIR}/forms/Frame_Catalog.ui
    ${CMAKE_SOURCE_DIR}/forms/Window_SubjectSelect.ui
    ${CMAKE_SOURCE_DIR}/forms/Window_ClassList.ui
)
