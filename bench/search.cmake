# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

# 键盘精灵: the directory's match per keystroke against a plain linear scan
# over 6000 listings, and the search window's whole keystroke.
add_executable(SearchBench SearchBench.cpp)
target_link_libraries(SearchBench PRIVATE velmora_qt_bench_main velmora_ui velmora_sim_lib benchmark::benchmark)
