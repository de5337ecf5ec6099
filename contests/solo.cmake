# The solo contests: the typing test, Mind and Zezurudo. Each has a widget-free core (the run,
# the game itself; QtCore only) and a window library with its install(). The typing texts and
# Zezurudo's variants are in common/, where the server checks results against them.
#
#   zorvan_contests_typing_core, zorvan_contests_mind_core, zorvan_contests_zezurudo_core
#   zorvan_contests_solo       the rules-window choice and registration they share
#   zorvan_contests_typing, zorvan_contests_mind, zorvan_contests_zezurudo
add_library(zorvan_contests_typing_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/typing/typing_run.h ${CMAKE_CURRENT_LIST_DIR}/typing/typing_run.cpp)
target_include_directories(zorvan_contests_typing_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zorvan_contests_typing_core PUBLIC zorvan_common zorvan_protocol Qt6::Core)

add_library(zorvan_contests_mind_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/mind/mind_game.h ${CMAKE_CURRENT_LIST_DIR}/mind/mind_game.cpp)
target_include_directories(zorvan_contests_mind_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zorvan_contests_mind_core PUBLIC zorvan_common Qt6::Core)

add_library(zorvan_contests_zezurudo_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/zezurudo/zezurudo_game.h ${CMAKE_CURRENT_LIST_DIR}/zezurudo/zezurudo_game.cpp)
target_include_directories(zorvan_contests_zezurudo_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zorvan_contests_zezurudo_core PUBLIC zorvan_common Qt6::Core)

if(NOT ZORVAN_BUILD_GUI)
  return()
endif()

add_library(zorvan_contests_solo STATIC
    ${CMAKE_CURRENT_LIST_DIR}/solo/solo_contest.h ${CMAKE_CURRENT_LIST_DIR}/solo/solo_contest.cpp)
target_link_libraries(zorvan_contests_solo PUBLIC zorvan_games_framework zorvan_contests_results zorvan_shell
                      zorvan_land_geometry Qt6::Widgets)

add_library(zorvan_contests_typing STATIC
    ${CMAKE_CURRENT_LIST_DIR}/typing/t_datlotest.h ${CMAKE_CURRENT_LIST_DIR}/typing/t_datlotest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/typing/typing_install.h ${CMAKE_CURRENT_LIST_DIR}/typing/typing_install.cpp)
target_link_libraries(zorvan_contests_typing PUBLIC zorvan_contests_typing_core zorvan_contests_solo)

add_library(zorvan_contests_mind STATIC
    ${CMAKE_CURRENT_LIST_DIR}/mind/t_mind.h ${CMAKE_CURRENT_LIST_DIR}/mind/t_mind.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mind/mind_install.h ${CMAKE_CURRENT_LIST_DIR}/mind/mind_install.cpp)
target_link_libraries(zorvan_contests_mind PUBLIC zorvan_contests_mind_core zorvan_contests_solo)

add_library(zorvan_contests_zezurudo STATIC
    ${CMAKE_CURRENT_LIST_DIR}/zezurudo/zezurudo_pictures.h ${CMAKE_CURRENT_LIST_DIR}/zezurudo/zezurudo_pictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/zezurudo/t_papkacik.h ${CMAKE_CURRENT_LIST_DIR}/zezurudo/t_papkacik.cpp
    ${CMAKE_CURRENT_LIST_DIR}/zezurudo/zezurudo_install.h ${CMAKE_CURRENT_LIST_DIR}/zezurudo/zezurudo_install.cpp)
target_link_libraries(zorvan_contests_zezurudo PUBLIC zorvan_contests_zezurudo_core zorvan_contests_solo zorvan_assets)
