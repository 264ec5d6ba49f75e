# The bare libcurl request of the peers, and the watchlist's peer
# (WatchlistPeer). The test that holds that peer's cells to the terminal's
# builds them too, with or without the benchmarks, so this file is
# included from there as well and takes effect once.
include_guard(GLOBAL)

add_library(velmora_bench_curl STATIC ${CMAKE_CURRENT_LIST_DIR}/BareCurlGet.cpp)
target_include_directories(velmora_bench_curl PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(velmora_bench_curl PUBLIC PkgConfig::CURL)

if(VELMORA_BUILD_UI)
    find_package(simdjson REQUIRED)
    add_library(velmora_watchlist_peer STATIC
        ${CMAKE_CURRENT_LIST_DIR}/WatchlistPeer.cpp
        ${CMAKE_CURRENT_LIST_DIR}/WatchlistPeerLook.cpp
        ${CMAKE_CURRENT_LIST_DIR}/WatchlistPeerPainter.cpp
        ${CMAKE_CURRENT_LIST_DIR}/WatchlistPeerRows.cpp
        ${CMAKE_CURRENT_LIST_DIR}/WatchlistPeerView.cpp)
    target_include_directories(velmora_watchlist_peer PUBLIC ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(velmora_watchlist_peer PUBLIC velmora_ui velmora_bench_curl simdjson::simdjson)
endif()
