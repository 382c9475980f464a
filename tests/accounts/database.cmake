# Learner database: a real SQLite file in each test's private data root.
add_library(verodesk_dbfixture STATIC
    ${CMAKE_CURRENT_LIST_DIR}/DatabaseFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/DatabaseFixture.cpp)
target_link_libraries(verodesk_dbfixture PUBLIC verodesk_testsupport)

foreach(name accounts course failures guard)
    verodesk_add_test(tst_database_${name}
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_database_${name}.cpp
        LABELS database)
    target_link_libraries(tst_database_${name} PRIVATE verodesk_dbfixture)
endforeach()
