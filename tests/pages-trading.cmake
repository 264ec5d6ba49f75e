# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

velmora_add_test(VelQuotePageTest SOURCES VelQuotePageTest.cpp QT)
velmora_add_test(VelAlertsTest SOURCES VelAlertsTest.cpp QT)
velmora_add_test(VelQuoteReplyReaderTest SOURCES VelQuoteReplyReaderTest.cpp QT)
velmora_add_test(VelWatchListTest SOURCES VelWatchListTest.cpp QT)
velmora_add_test(VelTradePageTest SOURCES VelTradePageTest.cpp QT)
velmora_add_test(VelPositionPageTest SOURCES VelPositionPageTest.cpp QT)
velmora_add_test(VelChangeColorsTest SOURCES VelChangeColorsTest.cpp QT)
velmora_add_test(VelCellFormatTest SOURCES VelCellFormatTest.cpp QT)
velmora_add_test(VelGridColumnsTest SOURCES VelGridColumnsTest.cpp QT)

# The pages against the real simulator.
velmora_add_test(VelPagesSimTest SOURCES VelPagesSimTest.cpp QT)
target_compile_definitions(VelPagesSimTest PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
add_dependencies(VelPagesSimTest velmora-sim)

# Every static text fits its place, at scale 1 and again at 1.5.
velmora_add_test(StaticTextsFitTest SOURCES StaticTextsFitTest.cpp QT)
gtest_discover_tests(StaticTextsFitTest
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX Scale1.5.
    PROPERTIES
        TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1.5;${VELMORA_TEST_DIRS}")
