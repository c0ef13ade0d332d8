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
    # The static libraries go into the official module (a shared object) as well as programs.
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# A GoogleTest executable registered with CTest. Discovery runs at test time, not at build time
# (a sanitizer or Qt binary need not run while building); it runs in ctest's environment, so the
# Qt test main sets the offscreen platform itself when none is set. Every test has a timeout, so a
# shutdown that hangs fails its test instead of the whole run: TIMEOUT seconds, 60 by default
# (generous for a sanitizer build, where the slowest case takes a few seconds).
set(GEODATUM_TEST_TIMEOUT 60)
function(geodatum_add_test target)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT ${GEODATUM_TEST_TIMEOUT})
    endif()
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    geodatum_target_options(${target})
    target_compile_definitions(${target} PRIVATE GEODATUM_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${ARG_TIMEOUT})
endfunction()
