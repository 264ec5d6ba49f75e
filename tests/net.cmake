velmora_add_test(HttpClientTest SOURCES HttpClientTest.cpp)
velmora_add_test(JsonReaderTest SOURCES JsonReaderTest.cpp)
velmora_add_test(CNumberTest SOURCES CNumberTest.cpp)
velmora_add_test(CounterApiTest SOURCES CounterApiTest.cpp)
velmora_add_test(OrderNoticesTest SOURCES OrderNoticesTest.cpp)
velmora_add_test(PriceAlertsTest SOURCES PriceAlertsTest.cpp)
velmora_add_test(EngineApiTest SOURCES EngineApiTest.cpp LIBS velmora_sim_lib)
velmora_add_test(NetWorkerTest SOURCES NetWorkerTest.cpp)
velmora_add_test(SecurityCodeTest SOURCES SecurityCodeTest.cpp LIBS velmora_sim_lib)
velmora_add_test(BuyCapacityTest SOURCES BuyCapacityTest.cpp LIBS velmora_sim_lib)
velmora_add_test(OrderShareTest SOURCES OrderShareTest.cpp LIBS velmora_sim_lib)
velmora_add_test(SecurityDirectoryTest SOURCES SecurityDirectoryTest.cpp)

# Requests made when libcurl, opened at run time, cannot be used: an empty
# shared object under libcurl's soname, in a folder of its own that the
# test puts first on the library path.
add_library(velmora_test_no_curl SHARED support/EmptyLibrary.cpp)
set_target_properties(velmora_test_no_curl PROPERTIES
    OUTPUT_NAME curl SUFFIX ".so.4" NO_SONAME ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/no-curl)
add_executable(NetWithoutCurl NetWithoutCurl.cpp)
target_link_libraries(NetWithoutCurl PRIVATE velmora_core)
velmora_add_test(NetWithoutCurlTest SOURCES NetWithoutCurlTest.cpp)
target_compile_definitions(NetWithoutCurlTest PRIVATE
    NET_WITHOUT_CURL="$<TARGET_FILE:NetWithoutCurl>"
    NO_CURL_DIR="$<TARGET_FILE_DIR:velmora_test_no_curl>")
add_dependencies(NetWithoutCurlTest NetWithoutCurl velmora_test_no_curl)

velmora_add_test(QuoteItemsReadingTest SOURCES QuoteItemsReadingTest.cpp QuoteItemsText.cpp)
target_compile_definitions(QuoteItemsReadingTest PRIVATE
    QUOTE_REPLIES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data/quote-replies")
