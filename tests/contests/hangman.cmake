# Šibenička: the rules alone, the window on a client against the test peer.
zorvan_add_test(tst_hangman_core SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_hangman_core.cpp
                LIBS zorvan_contests_hangman_core)
if(ZORVAN_BUILD_GUI)
  zorvan_add_test(tst_hangman_windows SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_hangman_windows.cpp
                  LIBS zorvan_contests_hangman zorvan_testsupport_gui)
endif()
if(ZORVAN_BUILD_GUI)
  zorvan_add_test(tst_hangman_land SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_hangman_land.cpp
                  LIBS zorvan_contests_hangman zorvan_testsupport_land)
endif()
