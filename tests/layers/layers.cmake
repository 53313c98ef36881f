# The folders of src/ include downwards only: the check over the game's own sources, and the check
# itself shown a tree with an upward include.
add_test(NAME include_layers
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src
                 -P ${CMAKE_SOURCE_DIR}/tests/layers/check_layers.cmake)
add_test(NAME include_layers_names_an_upward_include
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/tests/layers/upward/src
                 -P ${CMAKE_SOURCE_DIR}/tests/layers/check_layers.cmake)
set_tests_properties(include_layers_names_an_upward_include PROPERTIES PASS_REGULAR_EXPRESSION
  "src/screen/board_view.hpp includes play/player_turn.hpp: screen/ may include only console/, rules/")
