# The JSON reader against simdjson on a 500-item quote reply.
find_package(simdjson REQUIRED)
add_executable(QuoteReaderBench QuoteReaderBench.cpp)
target_link_libraries(QuoteReaderBench PRIVATE velmora_core simdjson::simdjson benchmark::benchmark)

# HttpGet against a bare libcurl request on loopback (needs the test fixtures).
if(TARGET velmora_test_support)
    add_executable(HttpGetBench HttpGetBench.cpp)
    target_link_libraries(HttpGetBench PRIVATE velmora_test_support velmora_bench_curl benchmark::benchmark)
endif()
