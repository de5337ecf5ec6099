zorvan_add_test(tst_naboj_core
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_naboj_core.cpp
    LIBS zorvan_contests_naboj_core)
# Inputs fuzz_naboj_tasks found, replayed through its checks.
target_compile_definitions(tst_naboj_core PRIVATE ZORVAN_NABOJ_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures/naboj")

if(ZORVAN_BUILD_GUI)
  zorvan_add_test(tst_naboj_window
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_naboj_window.cpp
      LIBS zorvan_contests_puzzles zorvan_contests_results zorvan_games_chess_promotion zorvan_testsupport_gui)
endif()
