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

# Every wait of the tests in a terminal and a browser goes through the shared poll, whose deadline
# has E2E_PATIENCE: the check over those tests, and the check itself shown waits of a test's own
# (record.sh's old loop among them) beside waits that are none.
add_test(NAME bare_waits COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/layers/check_waits.py
                                 ${CMAKE_SOURCE_DIR}/tests/e2e ${CMAKE_SOURCE_DIR}/tests/web
                                 ${CMAKE_SOURCE_DIR}/tests/support)
add_test(NAME bare_waits_names_each_wait_of_its_own
         COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/layers/check_waits.py
                 ${CMAKE_SOURCE_DIR}/tests/layers/waits)
set_tests_properties(bare_waits_names_each_wait_of_its_own PROPERTIES PASS_REGULAR_EXPRESSION
  "polls.py:10: a deadline.*polls.py:12: a deadline.*polls.py:14: a sleep in a loop.*polls.py:19: a fixed number of sleeps.*polls.py:21: a fixed number of sleeps.*polls.py:23: a fixed number of tries.*record_old.sh:6: a fixed number of tries.*record_old.sh:8: a loop that sleeps.*record_old.sh:12: a fixed number of tries.*record_old.sh:16: a loop that sleeps.*\n10 bare wait\\(s\\)")
