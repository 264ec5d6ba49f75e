# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

# The history page's chart: a full paint of 1000 bars against a bare
# QPainter drawing the recorded picture, and a crosshair move against a bare
# widget that caches its base layer.
add_executable(ChartPaintBench ChartPaintBench.cpp)
target_link_libraries(ChartPaintBench PRIVATE velmora_qt_bench_main velmora_bench_recording velmora_ui Qt6::Test
    benchmark::benchmark)
