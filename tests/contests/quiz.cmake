# The Varizarer quiz: the widget-free game, tree and messages; the windows over the test peer.
zorvan_add_test(tst_quiz_core SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_quiz_core.cpp LIBS zorvan_contests_quiz_core)

if(ZORVAN_BUILD_GUI)
  zorvan_add_test(tst_quiz_windows SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_quiz_windows.cpp
                  LIBS zorvan_contests_quiz zorvan_testsupport_gui)
endif()
