# The web page: the game library and the page's back end compiled to WebAssembly by Emscripten
# (emcmake cmake ...), in one self-contained telva.html. In the normal build only the page's pure
# parts (keys, address, cell changes) are built, for their unit tests.

add_library(telva_web_page STATIC ${CMAKE_SOURCE_DIR}/src/web/page_keys.cpp
                                  ${CMAKE_SOURCE_DIR}/src/web/page_options.cpp
                                  ${CMAKE_SOURCE_DIR}/src/web/page_cells.cpp)
target_link_libraries(telva_web_page PUBLIC telva_core)

if(NOT EMSCRIPTEN)
  if(TELVA_TESTS)
    file(GLOB web_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/*_test.cpp)
    telva_test_program(test_web ${web_tests})
    target_include_directories(test_web PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(test_web PRIVATE telva_web_page)
  endif()
  return()
endif()

# The game reports its faults through exceptions, which Emscripten leaves out unless asked.
# Link-time optimisation and the WebAssembly features every current browser has (bulk memory:
# memory.copy for the play-outs' tables; conversions that do not trap; sign extension) make the
# strong computer's decisions about a tenth quicker, within 1.3 times native
# (bench/strong_wasm.py). SIMD made them no quicker here, so it is left out.
set(TELVA_WASM_OPTIONS -fexceptions -flto -mbulk-memory -mnontrapping-fptoint -msign-ext)
target_compile_options(telva_core PUBLIC ${TELVA_WASM_OPTIONS})
target_link_options(telva_core PUBLIC ${TELVA_WASM_OPTIONS})
# All but the rules and the computers that play by them are made small rather than fast: the
# strong computer's play-outs at -Oz take six times as long, the rest of the game never waits on
# its own speed.
set(TELVA_WASM_SMALL -Oz)
foreach(source ${CORE_SOURCES})
  if(NOT source MATCHES "/src/rules/")
    set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS "${TELVA_WASM_SMALL}")
  endif()
endforeach()

# Emscripten's JavaScript optimiser needs acorn, which Debian keeps outside node's own path.
find_path(TELVA_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
          /usr/local/lib/node_modules NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
# ./test's links go through scripts/link-cache, its object cache for links: the page's code is
# generated at link time, so the same inputs need not be linked again in a fresh clone.
set(TELVA_LINK_LAUNCHER "" CACHE STRING "A command the page's links run through")
set(launch_link ${TELVA_LINK_LAUNCHER})
if(TELVA_NODE_MODULES)
  set(launch_link "${CMAKE_COMMAND} -E env NODE_PATH=${TELVA_NODE_MODULES} ${TELVA_LINK_LAUNCHER}")
endif()
if(launch_link)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${launch_link}")
endif()

set(TELVA_PAGE_SHELL ${CMAKE_SOURCE_DIR}/web/shell.html)
add_library(telva_web_run STATIC ${CMAKE_SOURCE_DIR}/src/web/page_run.cpp
                                 ${CMAKE_SOURCE_DIR}/src/web/page_record.cpp
                                 ${CMAKE_SOURCE_DIR}/src/web/page_saved_run.cpp
                                 ${CMAKE_SOURCE_DIR}/src/web/web_backend.cpp)
target_link_libraries(telva_web_run PUBLIC telva_web_page)
target_compile_options(telva_web_page PRIVATE ${TELVA_WASM_SMALL})
target_compile_options(telva_web_run PRIVATE ${TELVA_WASM_SMALL})

# One file, so that it opens from disk as well as from any static host: the shell with the
# WebAssembly deflated and in base64 where the page inflates and compiles it while the browser
# reads on, and Emscripten's JavaScript (cmake/assemble_page.py). The module and its script are
# built in page-parts/.
# Asyncify lets the game's waits return to the browser's event loop. It rewrites only the
# functions that can be on the stack while the page waits (ASYNCIFY_ONLY): a first link of the
# same module, with names and without those rewrites, shows which (cmake/waiting_functions.py
# follows every call, through pointers too), and the module is linked again with the list.
find_program(TELVA_PYTHON NAMES python3 REQUIRED)
# Emscripten's small allocator (emmalloc): the game allocates little while it plays.
set(TELVA_PAGE_LINK -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sMALLOC=emmalloc -sASYNCIFY=1
    -sASYNCIFY_STACK_SIZE=65536
    -sEXPORTED_FUNCTIONS=_main,_telva_key,_telva_key_name,_telva_click,_telva_tap_card)
function(telva_add_page target output main_source)
  set(parts ${CMAKE_BINARY_DIR}/page-parts)
  # The first link: every function named, Asyncify's list holding only main.
  add_executable(${target}_names ${main_source})
  target_link_libraries(${target}_names PRIVATE telva_web_run)
  target_compile_options(${target}_names PRIVATE ${TELVA_WASM_SMALL})
  set_target_properties(${target}_names PROPERTIES OUTPUT_NAME ${output}-names SUFFIX .js
                                                   RUNTIME_OUTPUT_DIRECTORY ${parts})
  target_link_options(${target}_names PRIVATE ${TELVA_PAGE_LINK} --profiling-funcs
                      "-sASYNCIFY_ONLY=[main]")
  # The page waits in one import of its own, web_backend.cpp's telva_page_wait.
  set(waits ${parts}/${output}.waits)
  add_custom_command(
    OUTPUT ${waits}
    COMMAND ${TELVA_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/waiting_functions.py
            ${parts}/${output}-names.wasm ${waits} telva_page_wait
    DEPENDS ${target}_names ${CMAKE_SOURCE_DIR}/cmake/waiting_functions.py
    VERBATIM)
  add_custom_target(${target}_waits DEPENDS ${waits})

  add_executable(${target}_module ${main_source})
  target_link_libraries(${target}_module PRIVATE telva_web_run)
  target_compile_options(${target}_module PRIVATE ${TELVA_WASM_SMALL})
  set_target_properties(${target}_module PROPERTIES OUTPUT_NAME ${output} SUFFIX .js
                                                    RUNTIME_OUTPUT_DIRECTORY ${parts}
                                                    LINK_DEPENDS ${waits})
  target_link_options(${target}_module PRIVATE ${TELVA_PAGE_LINK} "-sASYNCIFY_ONLY=@${waits}")
  add_dependencies(${target}_module ${target}_waits)
  set(page ${CMAKE_BINARY_DIR}/${output}.html)
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${TELVA_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/assemble_page.py ${TELVA_PAGE_SHELL}
            $<TARGET_FILE:${target}_module> ${page}
    DEPENDS ${target}_module ${TELVA_PAGE_SHELL} ${CMAKE_SOURCE_DIR}/cmake/assemble_page.py
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${page})
endfunction()

telva_add_page(telva_page telva ${CMAKE_SOURCE_DIR}/src/web/web_main.cpp)

# The strong computer's decisions timed under node, with the page's Asyncify, against the same
# program built natively (bench/strong_wasm.py). Built when asked for (bench/run.sh, ./test --ci):
# its link, the whole game's code generation, is a sixth of the tree's build on two cores.
add_executable(strong_bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/strong_bench.cpp)
target_link_libraries(strong_bench PRIVATE telva_core)
set_target_properties(strong_bench PROPERTIES SUFFIX .js)
target_link_options(strong_bench PRIVATE -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sSINGLE_FILE=1
                    -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sMALLOC=emmalloc)

# Beside the page, for a host that serves it over http(s): the manifest and icons that let a
# browser install it, and the service worker that keeps it for use offline. Opened from disk the
# page uses none of them.
configure_file(${CMAKE_SOURCE_DIR}/web/telva-sw.js.in ${CMAKE_BINARY_DIR}/telva-sw.js @ONLY)
foreach(file telva.webmanifest telva-icon-192.png telva-icon-512.png)
  configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()

if(TELVA_TESTS)
  enable_testing()
  # The scripted back end's screens for a seed, run under node, for the page to be compared with.
  add_executable(telva_scripted_screens ${CMAKE_SOURCE_DIR}/tests/web/scripted_screens.cpp)
  target_link_libraries(telva_scripted_screens PRIVATE telva_core)
  # Linked at -O1: the same program, whose link-time code generation takes half the time of
  # -O3's, and nothing waits on its speed.
  target_link_options(telva_scripted_screens PRIVATE -sSINGLE_FILE=1 -sENVIRONMENT=node
                      -sALLOW_MEMORY_GROWTH=1 -O1)
  set_target_properties(telva_scripted_screens PROPERTIES SUFFIX .js)
  # The page with a fault in the game, to show how a crash looks: the fault is a thrown one, and
  # the page's link at -O1, as the scripted screens'. Its first link too, so that the functions
  # it finds waiting are those of the module linked (-O1 inlines less than -O3).
  telva_add_page(telva_fault_page telva_fault ${CMAKE_SOURCE_DIR}/tests/web/fault_page_main.cpp)
  target_link_options(telva_fault_page_names PRIVATE -O1)
  target_link_options(telva_fault_page_module PRIVATE -O1)
  find_program(TELVA_NODE NAMES node nodejs REQUIRED)
  include(${CMAKE_SOURCE_DIR}/tests/web/browser_tests.cmake)
endif()
