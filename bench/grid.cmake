# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

# The watchlist grid's one-second refresh: changed cells only against
# rebuilding every row, each with its paint.
add_executable(GridRefreshBench GridRefreshBench.cpp)
target_link_libraries(GridRefreshBench PRIVATE velmora_qt_bench_main velmora_ui benchmark::benchmark)
