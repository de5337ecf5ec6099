if(ZORVAN_BUILD_GUI)
  zorvan_add_bench(bench_results_table
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_results_table.cpp
      LIBS zorvan_contests_results Qt6::Widgets)
endif()
