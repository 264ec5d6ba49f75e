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

# The time and sales request, against the real simulator.
if(VELMORA_BUILD_UI)
    velmora_add_test(VelTicksRequestTest SOURCES VelTicksRequestTest.cpp QT)
    target_compile_definitions(VelTicksRequestTest PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
    add_dependencies(VelTicksRequestTest velmora-sim)
endif()
