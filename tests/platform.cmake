velmora_add_test(TextCodecTest SOURCES TextCodecTest.cpp)

# The bridge from the network worker to the Qt event loop.
if(VELMORA_BUILD_UI)
    velmora_add_test(QtNetBridgeTest SOURCES QtNetBridgeTest.cpp QT)
endif()
