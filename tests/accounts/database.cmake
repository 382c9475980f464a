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

# Kills a helper that does the program's database writes, at random moments.
add_executable(dbkill_worker ${CMAKE_CURRENT_LIST_DIR}/dbkill_worker.cpp)
target_link_libraries(dbkill_worker PRIVATE verodesk_core)
verodesk_add_test(tst_database_kill SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_database_kill.cpp
    LABELS database)
target_link_libraries(tst_database_kill PRIVATE verodesk_dbfixture)
target_compile_definitions(tst_database_kill PRIVATE DBKILL_WORKER="$<TARGET_FILE:dbkill_worker>")
add_dependencies(tst_database_kill dbkill_worker)
