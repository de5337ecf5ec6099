# Náboj puzzles: text tasks, picture crosswords and the chess miniatures' page. The task lines,
# the miniatures and their judge are in common/ (the server reads and judges them too).
#
#   zorvan_contests_naboj_core  the task and cell files, crossword checks (no widgets)
#   zorvan_contests_puzzles     the window TNaboj with its pages, naboj::install()
add_library(zorvan_contests_naboj_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/naboj_files.h ${CMAKE_CURRENT_LIST_DIR}/naboj_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/crossword.h ${CMAKE_CURRENT_LIST_DIR}/crossword.cpp)
target_include_directories(zorvan_contests_naboj_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zorvan_contests_naboj_core PUBLIC zorvan_common zorvan_protocol Qt6::Core)

if(NOT ZORVAN_BUILD_GUI)
  return()
endif()

add_library(zorvan_contests_puzzles STATIC
    ${CMAKE_CURRENT_LIST_DIR}/../miniatures/sach_min_page.h ${CMAKE_CURRENT_LIST_DIR}/../miniatures/sach_min_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/malovanka.h ${CMAKE_CURRENT_LIST_DIR}/malovanka.cpp
    ${CMAKE_CURRENT_LIST_DIR}/speed_button.h ${CMAKE_CURRENT_LIST_DIR}/speed_button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/t_naboj.h ${CMAKE_CURRENT_LIST_DIR}/t_naboj.cpp
    ${CMAKE_CURRENT_LIST_DIR}/naboj_install.h ${CMAKE_CURRENT_LIST_DIR}/naboj_install.cpp)
target_link_libraries(zorvan_contests_puzzles PUBLIC zorvan_contests_naboj_core zorvan_shell Qt6::Widgets
                      PRIVATE zorvan_contests_results zorvan_assets zorvan_games_chess_promotion)
