velmora_add_test(TextCodecTest SOURCES TextCodecTest.cpp)
