# Tests in a real terminal: scripts that run the programs inside a detached tmux server of their
# own (its own socket), so they can run side by side and always clean up after themselves.

# A test pattern for the terminal back end, apart from the game.
add_executable(term_demo ${CMAKE_SOURCE_DIR}/tests/e2e/term_demo.cpp)
target_link_libraries(term_demo PRIVATE telva_term)

foreach(check pattern keys waits resize signals refuses game_exits alt_keys types size_env usage)
  add_test(NAME e2e_terminal_${check}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/terminal_${check}.sh
                   $<TARGET_FILE:telva> $<TARGET_FILE:term_demo>)
  set_tests_properties(e2e_terminal_${check} PROPERTIES TIMEOUT 120 LABELS e2e)
endforeach()

# ---- Reliability: key fuzzing, the soak run and whole games in a real terminal ----------------
# The fuzz target plays bytes as keys through the scripted console; the same target is built for
# libFuzzer by scripts/fuzz-long.
add_library(telva_fuzz_target STATIC ${CMAKE_SOURCE_DIR}/tests/fuzz/key_stream.cpp
                                     ${CMAKE_SOURCE_DIR}/tests/fuzz/invariants.cpp
                                     ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_game.cpp)
target_include_directories(telva_fuzz_target PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(telva_fuzz_target PUBLIC telva_core)
add_library(telva_fuzz_seeds STATIC ${CMAKE_SOURCE_DIR}/tests/fuzz/seed_inputs.cpp)
target_link_libraries(telva_fuzz_seeds PUBLIC telva_fuzz_target telva_test_support)

add_executable(telva_fuzz_run ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_driver.cpp)
target_link_libraries(telva_fuzz_run PRIVATE telva_fuzz_seeds)
add_test(NAME fuzz_keys_bounded
         COMMAND telva_fuzz_run --inputs 2000 --seed 1 --corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus
                 --out ${CMAKE_BINARY_DIR}/fuzz-out)
set_tests_properties(fuzz_keys_bounded PROPERTIES TIMEOUT 300 LABELS fuzz)

# The saved run's reader as a target of its own: bytes read as a saved run (scripts/fuzz-saved-run
# builds it for libFuzzer; test_fuzz runs a bounded pass of it).
add_library(telva_fuzz_saved_run STATIC ${CMAKE_SOURCE_DIR}/tests/fuzz/saved_run_fuzz.cpp)
target_link_libraries(telva_fuzz_saved_run PUBLIC telva_fuzz_target telva_test_support)

file(GLOB FUZZ_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_test.cpp)
telva_test_program(test_fuzz ${FUZZ_TEST_SOURCES})
target_link_libraries(test_fuzz PRIVATE telva_fuzz_seeds telva_fuzz_saved_run)

# A long run of hands by the bot; scripts/soak runs 100,000 and checks the memory stays flat.
add_executable(telva_soak ${CMAKE_SOURCE_DIR}/tests/soak/soak.cpp)
target_link_libraries(telva_soak PRIVATE telva_fuzz_target telva_test_support)
add_test(NAME soak_bounded COMMAND telva_soak --hands 5000 --samples 5)
set_tests_properties(soak_bounded PROPERTIES TIMEOUT 300 LABELS soak)

# The game itself in a real terminal; the checks that play need python3 and are skipped without.
foreach(check screens keys hands stops signals alt_keys fit24 suspend wrapper_suspend strong marks
              mouse no_alt_screen repeats crash resume tones)
  add_test(NAME e2e_game_${check}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/game_${check}.sh $<TARGET_FILE:telva>)
  set_tests_properties(e2e_game_${check} PROPERTIES TIMEOUT 180 LABELS e2e SKIP_RETURN_CODE 77)
endforeach()

# A hand in a real terminal compared cell by cell with the scripted back end's screens, for several
# terminal types and locales: the frame encoder's moves as terminals take them.
add_executable(telva_screen_cells ${CMAKE_SOURCE_DIR}/tests/e2e/screen_cells.cpp)
target_link_libraries(telva_screen_cells PRIVATE telva_test_support telva_term_pure)
add_test(NAME e2e_game_moves
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/game_moves.sh $<TARGET_FILE:telva>
                 $<TARGET_FILE:telva_screen_cells>)
set_tests_properties(e2e_game_moves PROPERTIES TIMEOUT 300 LABELS e2e SKIP_RETURN_CODE 77)

# Runs by the example client through the JSON protocol: the game in lines as a program, and the
# lifetime record as a player meets it (runs, telva --stats, damaged files, refusing disks).
foreach(check text_game record)
  add_test(NAME e2e_${check}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/${check}.sh $<TARGET_FILE:telva>
                   ${CMAKE_SOURCE_DIR}/examples/telva_client.py)
  set_tests_properties(e2e_${check} PROPERTIES TIMEOUT 180 LABELS e2e SKIP_RETURN_CODE 77)
endforeach()

# On a pty of their own, what a tmux window cannot show: a window of 40,000 columns (no crash,
# little memory), SIGTERM in a paste of megabytes, signals and crashes while Ctrl-S holds the
# output or while the terminal is never read; and telva --text on pipes never read or handed over
# non-blocking.
foreach(check giant_window paste_flood held_terminal stalled_terminal text_stalls)
  add_test(NAME e2e_${check}
           COMMAND bash -c "command -v python3 >/dev/null || exit 77; exec python3 \"$0\" \"$1\""
                   ${CMAKE_SOURCE_DIR}/tests/e2e/${check}.py $<TARGET_FILE:telva>)
  set_tests_properties(e2e_${check} PROPERTIES TIMEOUT 90 LABELS e2e SKIP_RETURN_CODE 77)
endforeach()

# ---- Folders include downwards only ------------------------------------------------------------
include(${CMAKE_SOURCE_DIR}/tests/layers/layers.cmake)
