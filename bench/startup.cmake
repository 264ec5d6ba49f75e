# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

# Start-up of `velmora --auto` to its first window against a bare Qt window.
add_executable(StartupBareWindow StartupBareWindow.cpp)
# It shares only the quit-after-first-paint filter with the terminal.
target_link_libraries(StartupBareWindow PRIVATE velmora_ui)

add_executable(StartupBench StartupBench.cpp TerminalScratch.cpp)
target_link_libraries(StartupBench PRIVATE benchmark::benchmark)
target_compile_definitions(StartupBench PRIVATE
    VELMORA_BIN="$<TARGET_FILE:velmora>"
    STARTUP_BARE_WINDOW_BIN="$<TARGET_FILE:StartupBareWindow>")
add_dependencies(StartupBench velmora StartupBareWindow)
