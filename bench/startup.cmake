# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

# Start-up of `velmora --auto` to its first window against a bare Qt window,
# with no engine and with a velmora-sim of its own (needs the test fixtures).
add_executable(StartupBareWindow StartupBareWindow.cpp)
# It shares only the quit-after-first-paint filter with the terminal, and
# draws the frame the recorder took from it.
target_link_libraries(StartupBareWindow PRIVATE velmora_ui velmora_bench_recording)

# The terminal's own start, recording its first frame for the peer.
add_executable(StartupFrameRecorder StartupFrameRecorder.cpp ${PROJECT_SOURCE_DIR}/src/app/VelApp.cpp)
set_target_properties(StartupFrameRecorder PROPERTIES AUTOMOC ON)
target_link_libraries(StartupFrameRecorder PRIVATE velmora_ui velmora_startup_rules velmora_bench_recording)

if(TARGET velmora_test_support)
    add_executable(StartupBench StartupBench.cpp TerminalScratch.cpp)
    target_link_libraries(StartupBench PRIVATE velmora_test_support benchmark::benchmark)
    target_compile_definitions(StartupBench PRIVATE
        VELMORA_BIN="$<TARGET_FILE:velmora>"
        VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>"
        STARTUP_BARE_WINDOW_BIN="$<TARGET_FILE:StartupBareWindow>"
        STARTUP_FRAME_RECORDER_BIN="$<TARGET_FILE:StartupFrameRecorder>")
    add_dependencies(StartupBench velmora velmora-sim StartupBareWindow StartupFrameRecorder)
endif()
