# Course store: catalogues, enciphered files and their temporary copies,
# slide listing. Widget-free; the API_MyAPI members are thin calls into it.
target_sources(verodesk_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CourseStore.h ${CMAKE_CURRENT_LIST_DIR}/CourseStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/API_MyAPI_course.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CourseCheck.h ${CMAKE_CURRENT_LIST_DIR}/CourseCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CourseBuild.h ${CMAKE_CURRENT_LIST_DIR}/CourseBuild.cpp
)
