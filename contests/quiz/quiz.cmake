# The Varizarer quiz.
#
#   zorvan_contests_quiz_core  the game, the category tree and the quiz messages (QtCore only)
#   zorvan_contests_quiz       TMilionar, TMilionDlg with the question editor, TMilionMod, quiz::install()
add_library(zorvan_contests_quiz_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/quiz_game.h ${CMAKE_CURRENT_LIST_DIR}/quiz_game.cpp
    ${CMAKE_CURRENT_LIST_DIR}/category_tree.h ${CMAKE_CURRENT_LIST_DIR}/category_tree.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quiz_request.h ${CMAKE_CURRENT_LIST_DIR}/quiz_request.cpp)
target_include_directories(zorvan_contests_quiz_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zorvan_contests_quiz_core PUBLIC zorvan_common zorvan_protocol Qt6::Core)

if(NOT ZORVAN_BUILD_GUI)
  return()
endif()

add_library(zorvan_contests_quiz STATIC
    ${CMAKE_CURRENT_LIST_DIR}/quiz_icons.h ${CMAKE_CURRENT_LIST_DIR}/quiz_icons.cpp
    ${CMAKE_CURRENT_LIST_DIR}/t_milionar.h ${CMAKE_CURRENT_LIST_DIR}/t_milionar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/t_milion_mod.h ${CMAKE_CURRENT_LIST_DIR}/t_milion_mod.cpp
    ${CMAKE_CURRENT_LIST_DIR}/t_milion_dlg.h ${CMAKE_CURRENT_LIST_DIR}/t_milion_dlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quiz_install.h ${CMAKE_CURRENT_LIST_DIR}/quiz_install.cpp)
target_link_libraries(zorvan_contests_quiz PUBLIC zorvan_contests_quiz_core zorvan_shell_charts zorvan_shell Qt6::Widgets)
