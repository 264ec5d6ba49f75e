# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

# The history page's chart: a full paint of 1000 bars and a crosshair move,
# each against a bare QPainter program drawing the same rectangles, lines
# and polylines into an image of the same size.
add_executable(ChartPaintBench ChartPaintBench.cpp)
target_link_libraries(ChartPaintBench PRIVATE velmora_qt_bench_main velmora_ui Qt6::Test benchmark::benchmark)
