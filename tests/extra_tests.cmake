# Tests in a real terminal: scripts that run the programs inside a detached tmux server of their
# own (its own socket), so they can run side by side and always clean up after themselves.

# A test pattern for the terminal back end, apart from the game.
add_executable(term_demo ${CMAKE_SOURCE_DIR}/tests/e2e/term_demo.cpp)
target_link_libraries(term_demo PRIVATE telva_term)

foreach(check pattern keys waits resize signals refuses game_exits)
  add_test(NAME e2e_terminal_${check}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/terminal_${check}.sh
                   $<TARGET_FILE:telva> $<TARGET_FILE:term_demo>)
  set_tests_properties(e2e_terminal_${check} PROPERTIES TIMEOUT 120 LABELS e2e)
endforeach()
