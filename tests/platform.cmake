velmora_add_test(TextCodecTest SOURCES TextCodecTest.cpp)

# The bridge from the network worker to the Qt event loop.
if(VELMORA_BUILD_UI)
    velmora_add_test(QtNetBridgeTest SOURCES QtNetBridgeTest.cpp QT)
endif()

# How windows send requests: off the user-interface thread, a page blocked
# while its own request runs, stale replies dropped.
if(VELMORA_BUILD_UI)
    velmora_add_test(VelRequestsTest SOURCES VelRequestsTest.cpp QT)
    velmora_add_test(VelBackgroundQuotesTest SOURCES VelBackgroundQuotesTest.cpp QT)
endif()
velmora_add_test(PeerTextTest SOURCES PeerTextTest.cpp)
