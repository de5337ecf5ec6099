zorvan_add_test(tst_naboj_core
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_naboj_core.cpp
    LIBS zorvan_contests_naboj_core)
