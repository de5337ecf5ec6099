# Chess miniatures: the task record and one attempt at it, played with the shared chess rules.
#
#   zorvan_contests_miniatures_core  Miniature, MiniatureGame, MiniatureJudge (no widgets)
add_library(zorvan_contests_miniatures_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/miniature.h ${CMAKE_CURRENT_LIST_DIR}/miniature.cpp
    ${CMAKE_CURRENT_LIST_DIR}/miniature_game.h ${CMAKE_CURRENT_LIST_DIR}/miniature_game.cpp
    ${CMAKE_CURRENT_LIST_DIR}/miniature_judge.h ${CMAKE_CURRENT_LIST_DIR}/miniature_judge.cpp)
target_include_directories(zorvan_contests_miniatures_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zorvan_contests_miniatures_core PUBLIC zorvan_games_chess_rules zorvan_protocol Qt6::Core)
