# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

# Start-up of `velmora --auto` to its first window against a bare Qt window,
# with no engine and with a velmora-sim of its own (needs the test fixtures).
add_executable(StartupBareWindow StartupBareWindow.cpp)
# It shares only the quit-after-first-paint filter with the terminal.
target_link_libraries(StartupBareWindow PRIVATE velmora_ui)

if(TARGET velmora_test_support)
    add_executable(StartupBench StartupBench.cpp TerminalScratch.cpp)
    target_link_libraries(StartupBench PRIVATE velmora_test_support benchmark::benchmark)
    target_compile_definitions(StartupBench PRIVATE
        VELMORA_BIN="$<TARGET_FILE:velmora>"
        VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>"
        STARTUP_BARE_WINDOW_BIN="$<TARGET_FILE:StartupBareWindow>")
    add_dependencies(StartupBench velmora velmora-sim StartupBareWindow)
endif()
