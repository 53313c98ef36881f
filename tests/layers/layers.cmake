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

# No function of src/ runs over 60 lines (tables of data aside): the check over the game's own
# sources, and the check itself shown a function one line too long, in a class and out of one.
add_test(NAME function_sizes
         COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/layers/check_sizes.py ${CMAKE_SOURCE_DIR}/src)
add_test(NAME function_sizes_names_a_long_function
         COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/layers/check_sizes.py
                 ${CMAKE_SOURCE_DIR}/tests/layers/long/src)
set_tests_properties(function_sizes_names_a_long_function PROPERTIES PASS_REGULAR_EXPRESSION
  "long_functions.cpp:95: tooLong is 61 lines long.*long_functions.cpp:222: inClass is 61 lines long.*2 function\\(s\\) over 60 lines")
