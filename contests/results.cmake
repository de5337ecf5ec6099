# Results tables, the Zorboj season table, Grand Prix, and the bar-chart helpers other windows
# share.
#
#   zorvan_contests_results_core  table packets, their ordering, the table model, Grand Prix
#                                 standings and clock, chart colours (QtCore only)
#   zorvan_contests_charts        FillChart / ChartColor over Qt Charts
#   zorvan_contests_results       the three windows, RefreshResultWindows, results::install()
add_library(zorvan_contests_results_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/results_state.h
    ${CMAKE_CURRENT_LIST_DIR}/results_table.h ${CMAKE_CURRENT_LIST_DIR}/results_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/results_table_order.h ${CMAKE_CURRENT_LIST_DIR}/results_table_order.cpp
    ${CMAKE_CURRENT_LIST_DIR}/results_table_model.h ${CMAKE_CURRENT_LIST_DIR}/results_table_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/grand_prix_board.h ${CMAKE_CURRENT_LIST_DIR}/grand_prix_board.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chart_color.h ${CMAKE_CURRENT_LIST_DIR}/chart_color.cpp)
target_include_directories(zorvan_contests_results_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zorvan_contests_results_core PUBLIC zorvan_protocol Qt6::Core)

if(NOT ZORVAN_BUILD_GUI OR NOT TARGET zorvan_shell)
  return()
endif()

if(TARGET Qt6::Charts)
  add_library(zorvan_contests_charts STATIC
      ${CMAKE_CURRENT_LIST_DIR}/fill_chart.h ${CMAKE_CURRENT_LIST_DIR}/fill_chart.cpp)
  target_link_libraries(zorvan_contests_charts PUBLIC zorvan_contests_results_core Qt6::Gui Qt6::Charts)
else()
  message(WARNING "Qt Charts not found: FillChart is left out (install qt6-charts-dev)")
endif()

add_library(zorvan_contests_results STATIC
    ${CMAKE_CURRENT_LIST_DIR}/zor_boj.h ${CMAKE_CURRENT_LIST_DIR}/zor_boj.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vysledky.h ${CMAKE_CURRENT_LIST_DIR}/vysledky.cpp
    ${CMAKE_CURRENT_LIST_DIR}/grand_prix.h ${CMAKE_CURRENT_LIST_DIR}/grand_prix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/results_refresh.h ${CMAKE_CURRENT_LIST_DIR}/results_refresh.cpp
    ${CMAKE_CURRENT_LIST_DIR}/results_install.h ${CMAKE_CURRENT_LIST_DIR}/results_install.cpp)
target_link_libraries(zorvan_contests_results PUBLIC zorvan_contests_results_core zorvan_shell Qt6::Widgets)
