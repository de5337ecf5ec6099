if(ZORVAN_BUILD_GUI)
  zorvan_add_bench(bench_zezurudo_cpu
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_zezurudo_cpu.cpp
      LIBS zorvan_contests_zezurudo Qt6::Widgets)
endif()
