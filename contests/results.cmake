# Results tables, the Zorboj season table and Grand Prix.
#
#   zorvan_contests_results_core  table packets, their ordering, the table model, Grand Prix
#                                 standings and clock (QtCore only)
#   zorvan_contests_results       the three windows, RefreshResultWindows, results::install()
# The chart colours are in common/, FillChart in the shell (zorvan_shell_charts).
add_library(zorvan_contests_results_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/results_state.h
    ${CMAKE_CURRENT_LIST_DIR}/results_table.h ${CMAKE_CURRENT_LIST_DIR}/results_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/results_table_order.h ${CMAKE_CURRENT_LIST_DIR}/results_table_order.cpp
    ${CMAKE_CURRENT_LIST_DIR}/results_table_model.h ${CMAKE_CURRENT_LIST_DIR}/results_table_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/grand_prix_board.h ${CMAKE_CURRENT_LIST_DIR}/grand_prix_board.cpp)
target_include_directories(zorvan_contests_results_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zorvan_contests_results_core PUBLIC zorvan_common zorvan_protocol Qt6::Core)

if(NOT ZORVAN_BUILD_GUI)
  return()
endif()

add_library(zorvan_contests_results STATIC
    ${CMAKE_CURRENT_LIST_DIR}/zor_boj.h ${CMAKE_CURRENT_LIST_DIR}/zor_boj.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vysledky.h ${CMAKE_CURRENT_LIST_DIR}/vysledky.cpp
    ${CMAKE_CURRENT_LIST_DIR}/grand_prix.h ${CMAKE_CURRENT_LIST_DIR}/grand_prix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/results_refresh.h ${CMAKE_CURRENT_LIST_DIR}/results_refresh.cpp
    ${CMAKE_CURRENT_LIST_DIR}/results_install.h ${CMAKE_CURRENT_LIST_DIR}/results_install.cpp)
target_link_libraries(zorvan_contests_results PUBLIC zorvan_contests_results_core zorvan_shell Qt6::Widgets)
