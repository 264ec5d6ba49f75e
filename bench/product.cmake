# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

# The terminal as a whole, each figure a ratio against a yardstick measured
# in the same run (needs the test fixtures for the loopback engine and
# velmora-sim):
#   WatchlistRefreshBench  CPU of one refresh of 500, 2000 and 5000 codes: CVelQuotePage against
#                          WatchlistPeer (libcurl, simdjson, a plain array and a bare painted table)
#   TerminalCpuBench       CPU of `velmora --auto` on a market standing still against bare libcurl
#   TickMemoryBench        resident memory after an hour of ticks against after start
#   ResizeBench            longest still moment of a live resize with 2000 codes against a plain
#                          Qt window resized alike
if(TARGET velmora_test_support)
    find_package(simdjson REQUIRED)

    add_library(velmora_bench_engine STATIC EngineRecording.cpp SteadyEngine.cpp)
    target_include_directories(velmora_bench_engine PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(velmora_bench_engine PUBLIC velmora_test_support)

    add_executable(WatchlistRefreshBench WatchlistRefreshBench.cpp)
    target_link_libraries(WatchlistRefreshBench PRIVATE velmora_qt_bench_main
        velmora_bench_engine velmora_watchlist_peer Qt6::Test benchmark::benchmark)
    target_compile_definitions(WatchlistRefreshBench PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
    add_dependencies(WatchlistRefreshBench velmora-sim)

    add_executable(SteadyPoller SteadyPoller.cpp)
    target_link_libraries(SteadyPoller PRIVATE velmora_bench_curl)

    add_executable(TerminalCpuBench TerminalCpuBench.cpp TerminalScratch.cpp)
    target_link_libraries(TerminalCpuBench PRIVATE velmora_bench_engine benchmark::benchmark)
    target_compile_definitions(TerminalCpuBench PRIVATE
        VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>"
        VELMORA_BIN="$<TARGET_FILE:velmora>"
        STEADY_POLLER_BIN="$<TARGET_FILE:SteadyPoller>")
    add_dependencies(TerminalCpuBench velmora velmora-sim SteadyPoller)

    add_executable(TickMemoryBench TickMemoryBench.cpp)
    target_link_libraries(TickMemoryBench PRIVATE velmora_qt_bench_main velmora_bench_engine velmora_ui Qt6::Test benchmark::benchmark)
    target_compile_definitions(TickMemoryBench PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
    add_dependencies(TickMemoryBench velmora-sim)

    add_executable(ResizeBench ResizeBench.cpp)
    target_link_libraries(ResizeBench PRIVATE velmora_qt_bench_main velmora_bench_engine velmora_bench_frames velmora_ui Qt6::Test benchmark::benchmark)
    target_compile_definitions(ResizeBench PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
    add_dependencies(ResizeBench velmora-sim)
endif()
