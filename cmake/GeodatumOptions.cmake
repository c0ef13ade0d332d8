# Compiler settings shared by every target of ours (not by generated moc code).

# The numeric engine is defined on the x87 80-bit extended format; anything else is refused here
# as well as by a static_assert in the engine.
if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$")
    message(FATAL_ERROR "geodatum needs the x87 80-bit long double (x86 or x86-64), not ${CMAKE_SYSTEM_PROCESSOR}")
endif()

set(GEODATUM_WARNINGS
    -Wall -Wextra -Wshadow -Wconversion -Wfloat-conversion -Wold-style-cast
    -Wmissing-declarations -Wimplicit-fallthrough -Wextra-semi -Woverloaded-virtual)

# Applies warnings and the floating-point rules to one of our targets.
function(geodatum_target_options target)
    target_compile_options(${target} PRIVATE ${GEODATUM_WARNINGS})
    if(GEODATUM_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    # No fused multiply-add: every product is rounded where the formulas say.
    target_compile_options(${target} PRIVATE -ffp-contract=off)
endfunction()

# A GoogleTest executable registered with CTest. Discovery runs at test time, not at build time
# (a sanitizer or Qt binary need not run while building); it runs in ctest's environment, so the
# Qt test main sets the offscreen platform itself when none is set.
function(geodatum_add_test target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    geodatum_target_options(${target})
    target_compile_definitions(${target} PRIVATE GEODATUM_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    # Every test has a time limit: a hang fails its test instead of stalling the suite.
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
