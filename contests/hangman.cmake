# Šibenička: masks, misses, the figure's parts and the setter's table without widgets; the
# window, its pictures and its roads over them.
add_library(zorvan_contests_hangman_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/hangman/hangman_game.h ${CMAKE_CURRENT_LIST_DIR}/hangman/hangman_game.cpp)
target_include_directories(zorvan_contests_hangman_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zorvan_contests_hangman_core PUBLIC zorvan_protocol Qt6::Core)

if(NOT ZORVAN_BUILD_GUI)
  return()
endif()

add_library(zorvan_contests_hangman STATIC
    ${CMAKE_CURRENT_LIST_DIR}/hangman/hangman_picture.h ${CMAKE_CURRENT_LIST_DIR}/hangman/hangman_picture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hangman/t_sibenicka.h ${CMAKE_CURRENT_LIST_DIR}/hangman/t_sibenicka.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hangman/hangman_install.h ${CMAKE_CURRENT_LIST_DIR}/hangman/hangman_install.cpp)
target_link_libraries(zorvan_contests_hangman PUBLIC zorvan_contests_hangman_core zorvan_shell Qt6::Widgets)
