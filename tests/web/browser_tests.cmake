# The page in a real browser: headless Chromium opens the built telva.html from disk (offline: from
# a server on 127.0.0.1) and a small DevTools-protocol client (tests/web/browser.py) reads the
# grid and the phone layout, types keys and taps.
foreach(check title_and_board loaders keys mouse hands endings address idle speaks record phone
              phone_start_quit landscape offline resume)
  add_test(NAME browser_${check}
           COMMAND ${TELVA_PYTHON} ${CMAKE_SOURCE_DIR}/tests/web/browser_tests.py ${check}
                   --page ${CMAKE_BINARY_DIR}/telva.html --fault-page ${CMAKE_BINARY_DIR}/telva_fault.html
                   --screens ${TELVA_NODE} $<TARGET_FILE:telva_scripted_screens>)
  # One browser at a time: seven starting together load the machine enough to upset the tests
  # in a real terminal that ./test runs meanwhile, whose windows are a second long.
  set_tests_properties(browser_${check} PROPERTIES TIMEOUT 240 LABELS browser RUN_SERIAL TRUE)
endforeach()
