# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

# The main window's tick and paint against a loopback engine (needs the test
# fixtures).
if(TARGET velmora_test_support)
    add_executable(MainWindowBench MainWindowBench.cpp)
    target_link_libraries(MainWindowBench PRIVATE velmora_ui velmora_test_support benchmark::benchmark)
endif()

# The longest time the window stands still during a slow order, against the
# same order sent the blocking way, and its longest frame during its
# heaviest work against a velmora-sim (both need the test fixtures).
if(TARGET velmora_test_support)
    add_executable(FreezeBench FreezeBench.cpp)
    target_link_libraries(FreezeBench PRIVATE velmora_qt_bench_main velmora_bench_frames velmora_ui
        velmora_test_support benchmark::benchmark)

    add_executable(FrameGapBench FrameGapBench.cpp)
    target_link_libraries(FrameGapBench PRIVATE velmora_qt_bench_main velmora_bench_frames velmora_bench_curl velmora_ui
        velmora_test_support Qt6::Test benchmark::benchmark)
    target_compile_definitions(FrameGapBench PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
    add_dependencies(FrameGapBench velmora-sim)
endif()
