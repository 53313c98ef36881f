# The page in a real browser: headless Chromium opens the built telva.html from disk (offline: from
# a server on 127.0.0.1) and a small DevTools-protocol client (tests/web/browser.py) reads the
# grid and the phone layout, types keys and taps.
foreach(check title_and_board loaders keys mouse hands endings address idle speaks record phone
              phone_start_quit landscape offline resume)
  add_test(NAME browser_${check}
           COMMAND ${TELVA_PYTHON} ${CMAKE_SOURCE_DIR}/tests/web/browser_tests.py ${check}
                   --page ${CMAKE_BINARY_DIR}/telva.html --fault-page ${CMAKE_BINARY_DIR}/telva_fault.html
                   --screens ${TELVA_NODE} $<TARGET_FILE:telva_scripted_screens>)
  # Two browsers at a time (./test runs them with -j 2; ctest alone, one at a time): seven starting
  # together loaded the machine enough to upset the tests in a real terminal that ./test runs
  # meanwhile. A browser test mostly waits on the game's pauses: two at a time take half as long.
  set_tests_properties(browser_${check} PROPERTIES TIMEOUT 240 LABELS browser)
endforeach()
