# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

# One tick of the watchlist page on a loopback engine, market still or moving
# (needs the test fixtures).
if(TARGET velmora_test_support)
    add_executable(QuotePageTickBench QuotePageTickBench.cpp)
    target_link_libraries(QuotePageTickBench PRIVATE velmora_qt_bench_main velmora_ui velmora_test_support benchmark::benchmark)
endif()
