# How the test programs are built: telva_test_program(). Included before the targets that
# have tests.

find_package(GTest)
if(NOT GTest_FOUND)
  message(FATAL_ERROR "telva: the tests need GoogleTest (Debian: libgtest-dev); "
                      "-DTELVA_TESTS=OFF builds the game alone")
endif()
enable_testing()
include(GoogleTest)

# Test programs are compiled without optimisation: they take far longer to compile than to run
# (the game library they test keeps the build type's optimisation). The GoogleTest header is
# precompiled once and shared by all of them, so they must all use the same flags. Clang's
# precompiled header names the build folder inside it, so no object built with it can be taken
# from an object cache into a clone in another folder: ./test's clang tree goes without it.
option(TELVA_TEST_PCH "Precompile the GoogleTest header for the test programs" ON)
if(TELVA_TEST_PCH)
  add_library(telva_gtest_pch OBJECT ${CMAKE_SOURCE_DIR}/tests/support/gtest_pch.cpp)
  target_link_libraries(telva_gtest_pch PRIVATE telva_core GTest::gtest)
  target_compile_options(telva_gtest_pch PRIVATE -O0 -Winvalid-pch)
  target_precompile_headers(telva_gtest_pch PRIVATE <gtest/gtest.h>)
  # Clang's header records the times of the files it read, so one taken from an object cache
  # (./test's ccache) would be refused: it records none.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(TELVA_PCH_OPTIONS -Xclang -fno-pch-timestamp)
  endif()
  target_compile_options(telva_gtest_pch PRIVATE ${TELVA_PCH_OPTIONS})
endif()

# telva_test_program(NAME SOURCE...): a GoogleTest program whose tests CTest runs one by one.
function(telva_test_program name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE -O0)
  if(TELVA_TEST_PCH)
    target_compile_options(${name} PRIVATE -Winvalid-pch ${TELVA_PCH_OPTIONS})
    target_precompile_headers(${name} REUSE_FROM telva_gtest_pch)
  endif()
  target_link_libraries(${name} PRIVATE GTest::gtest_main)
  # Named by their parameter names, without the bytes of the parameters.
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120)
endfunction()
