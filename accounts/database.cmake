# Learner database and password hashing.
target_sources(verodesk_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/API_MySQLite.h
    ${CMAKE_CURRENT_LIST_DIR}/API_MySQLite.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DatabaseGuard.h
    ${CMAKE_CURRENT_LIST_DIR}/DatabaseGuard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PasswordHash.h
    ${CMAKE_CURRENT_LIST_DIR}/PasswordHash.cpp
)
