if(TARGET zorvan_contests_results)
  zorvan_add_bench(bench_results_table
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_results_table.cpp
      LIBS zorvan_contests_results Qt6::Widgets)
endif()
