# Roads of a learner through the real program on the sample course.
add_library(verodesk_roadsupport STATIC RoadSupport.h RoadSupport.cpp)
target_link_libraries(verodesk_roadsupport PUBLIC verodesk_programdriver verodesk_core
                      Qt5::Gui Qt5::Sql)

foreach(road accounts navigation bubble slides quick_enter)
    verodesk_add_program_test(tst_road_${road} tst_road_${road}.cpp)
    target_link_libraries(tst_road_${road} PRIVATE verodesk_roadsupport)
endforeach()
