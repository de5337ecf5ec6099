# The typing test, Mind and Zezurudo: their cores alone, then their windows in the client.
zorvan_add_test(tst_typing_core SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_typing_core.cpp LIBS zorvan_contests_typing_core)
zorvan_add_test(tst_mind_core SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mind_core.cpp LIBS zorvan_contests_mind_core)
zorvan_add_test(tst_zezurudo_core SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_zezurudo_core.cpp
                LIBS zorvan_contests_zezurudo_core)

if(ZORVAN_BUILD_GUI)
  zorvan_add_test(tst_solo_windows SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_solo_windows.cpp
                  LIBS zorvan_contests_typing zorvan_contests_mind zorvan_contests_zezurudo zorvan_navigation
                       zorvan_community zorvan_testsupport_gui)
endif()
