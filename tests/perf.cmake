# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

# The program icon's lazily read files against Qt's own file icon.
velmora_add_test(VelLazyIconEngineTest SOURCES VelLazyIconEngineTest.cpp QT)

# The watchlist benchmark's peer makes the cells of the terminal's grid.
include(${PROJECT_SOURCE_DIR}/bench/peers.cmake)
velmora_add_test(WatchlistPeerTest SOURCES WatchlistPeerTest.cpp LIBS velmora_watchlist_peer QT)
target_compile_definitions(WatchlistPeerTest PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
add_dependencies(WatchlistPeerTest velmora-sim)
