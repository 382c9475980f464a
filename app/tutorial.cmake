# First-login tutorial.
target_sources(verodesk_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Window_NoviceTutorial.h
    ${CMAKE_CURRENT_LIST_DIR}/Window_NoviceTutorial.cpp
    ${PROJECT_SOURCE_DIR}/forms/Window_NoviceTutorial.ui
)
