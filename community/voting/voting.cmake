# The voting panel: the poll list, the ranking rules and the vote without widgets; the panel over them.
add_library(zorvan_community_voting_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/poll_list.h ${CMAKE_CURRENT_LIST_DIR}/poll_list.cpp)
target_include_directories(zorvan_community_voting_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zorvan_community_voting_core PUBLIC zorvan_protocol Qt6::Core)

if(NOT ZORVAN_BUILD_GUI)
  return()
endif()

add_library(zorvan_community_voting STATIC
    ${CMAKE_CURRENT_LIST_DIR}/t_hlasovak.h ${CMAKE_CURRENT_LIST_DIR}/t_hlasovak.cpp
    ${CMAKE_CURRENT_LIST_DIR}/voting_install.h ${CMAKE_CURRENT_LIST_DIR}/voting_install.cpp)
# The results chart is the shell's bar chart.
target_link_libraries(zorvan_community_voting PUBLIC zorvan_community_voting_core zorvan_shell
                      zorvan_shell_charts Qt6::Widgets Qt6::Charts)
