velmora_add_test(HttpClientTest SOURCES HttpClientTest.cpp)
velmora_add_test(JsonReaderTest SOURCES JsonReaderTest.cpp)
velmora_add_test(CounterApiTest SOURCES CounterApiTest.cpp)
velmora_add_test(EngineApiTest SOURCES EngineApiTest.cpp)
