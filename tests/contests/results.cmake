zorvan_add_test(tst_results_core
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_results_core.cpp ${CMAKE_CURRENT_LIST_DIR}/results_payloads.h
    LIBS zorvan_contests_results_core)

if(ZORVAN_BUILD_GUI)
  zorvan_add_test(tst_results_windows
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_results_windows.cpp ${CMAKE_CURRENT_LIST_DIR}/results_payloads.h
      LIBS zorvan_contests_results zorvan_shell_charts zorvan_testsupport_gui)
endif()
