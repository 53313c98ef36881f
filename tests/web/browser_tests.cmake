# The page in a real browser: headless Chromium opens the built telva.html from disk and a small
# DevTools-protocol client (tests/web/browser.py) reads the grid and types keys.
foreach(check title_and_board keys mouse hands endings address idle)
  add_test(NAME browser_${check}
           COMMAND ${TELVA_PYTHON} ${CMAKE_SOURCE_DIR}/tests/web/browser_tests.py ${check}
                   --page $<TARGET_FILE:telva_page> --fault-page $<TARGET_FILE:telva_fault_page>
                   --screens ${TELVA_NODE} $<TARGET_FILE:telva_scripted_screens>)
  set_tests_properties(browser_${check} PROPERTIES TIMEOUT 240 LABELS browser)
endforeach()
