# Build conventions shared by every module.

if(TAV_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Warnings are errors in our own code only; third-party headers come in as system headers.
# Errors only where asked for (the presets and CI turn TAV_WERROR on), so that a plain build with
# another compiler or build type is not stopped by a warning that compiler adds.
option(TAV_WERROR "Treat compiler warnings in the suite's own code as errors" OFF)
function(tav_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${TAV_WERROR}>:-Werror>)
endfunction()

set(TAV_TEST_ENV
    QT_QPA_PLATFORM=offscreen
    TAVORA_ROOT=${CMAKE_SOURCE_DIR}/data
    LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)

# tav_add_gtest(name SOURCES ... LIBS ...): a GoogleTest program whose cases CTest lists one by one.
# Every test gets a private XDG home so that no test sees the developer's own settings.
function(tav_add_gtest name)
    cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    tav_warnings(${name})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/platform/tests/support)
    if(T_QT)
        target_link_libraries(${name} PRIVATE tav_qt_test_main Qt6::Widgets Qt6::Test)
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    target_compile_definitions(${name} PRIVATE
        TAV_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        TAV_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}"
        TAV_SOURCE_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
    include(GoogleTest)
    # A private home per test program, so that no test reads or writes the user's own settings.
    set(home ${CMAKE_CURRENT_BINARY_DIR}/home-${name})
    # The discovery script flattens property lists, so the environment cannot go through
    # ENVIRONMENT; every test (and the listing of tests) runs through env(1) instead.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
        "/usr/bin/env;${TAV_TEST_ENV};TAV_TEST_HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()

# tav_add_xvfb_test(target FILTER pattern): runs the matching cases of a test program once more
# under a real X server (Xvfb), for the screenshot tests; their pictures go to xvfb-screenshots/.
# Release build only: the X keyboard library reads past a buffer inside its own start-up, which the
# sanitizer reports; the offscreen run of the same cases keeps our code under the sanitizer.
function(tav_add_xvfb_test target)
    if(TAV_SANITIZE)
        return()
    endif()
    cmake_parse_arguments(X "" "FILTER" "" ${ARGN})
    set(home ${CMAKE_CURRENT_BINARY_DIR}/home-${target}-xvfb)
    set(shots ${CMAKE_CURRENT_BINARY_DIR}/xvfb-screenshots)
    add_test(NAME xvfb.${target}
        COMMAND xvfb-run -a -s "-screen 0 1280x1024x24"
            /usr/bin/env ${TAV_TEST_ENV} QT_QPA_PLATFORM=xcb TAV_SCREENSHOT_DIR=${shots}
            TAV_TEST_HOME=${home} XDG_CONFIG_HOME=${home}/config XDG_DATA_HOME=${home}/data
            $<TARGET_FILE:${target}> --gtest_filter=${X_FILTER})
    # One X server at a time: parallel xvfb-run calls can race for a display number.
    set_tests_properties(xvfb.${target} PROPERTIES LABELS xvfb RESOURCE_LOCK xvfb)
endfunction()

# tav_add_benchmark(name SOURCES ... LIBS ...): a Google Benchmark program, run once briefly by CTest
# so that it keeps building and running; it never asserts a time.
function(tav_add_benchmark name)
    if(NOT TAV_BENCHMARKS)
        return()
    endif()
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    tav_warnings(${name})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench/support)
    target_compile_definitions(${name} PRIVATE TAV_SOURCE_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
    add_test(NAME bench.${name} COMMAND ${name} --benchmark_min_time=0.01)
    set_tests_properties(bench.${name} PROPERTIES ENVIRONMENT "${TAV_TEST_ENV}" LABELS bench)
endfunction()

# tav_add_fuzz(name SOURCES ... LIBS ... [RUNS n]): a fuzz target (LLVMFuzzerTestOneInput) built with
# a driver that replays its corpus folder and a bounded number of mutated inputs, run by CTest.
function(tav_add_fuzz name)
    cmake_parse_arguments(F "" "RUNS;CORPUS" "SOURCES;LIBS" ${ARGN})
    if(NOT F_RUNS)
        set(F_RUNS 20000)
    endif()
    add_executable(${name} ${F_SOURCES})
    tav_warnings(${name})
    target_link_libraries(${name} PRIVATE ${F_LIBS} tav_fuzz_driver)
    add_test(NAME fuzz.${name} COMMAND ${name} --runs=${F_RUNS} ${F_CORPUS})
    set_tests_properties(fuzz.${name} PROPERTIES ENVIRONMENT "${TAV_TEST_ENV}" LABELS fuzz)
endfunction()

# tav_add_ce_builds(target NAME...): the editor carries a program's CE builds in CETools/ beside its
# own program, one per CE version and processor; here each is the host build of `target` under its
# CE name, copied there after every build.
function(tav_add_ce_builds target)
    set(cetools ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/CETools)
    set(copies)
    foreach(name IN LISTS ARGN)
        list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}>
             ${cetools}/${name})
    endforeach()
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory ${cetools}
        ${copies}
        VERBATIM)
endfunction()
