# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

velmora_add_test(VelQuotePageTest SOURCES VelQuotePageTest.cpp QT)
velmora_add_test(VelWatchListTest SOURCES VelWatchListTest.cpp QT)
velmora_add_test(VelTradePageTest SOURCES VelTradePageTest.cpp QT)
velmora_add_test(VelPositionPageTest SOURCES VelPositionPageTest.cpp QT)
velmora_add_test(VelChangeColorsTest SOURCES VelChangeColorsTest.cpp QT)

# The pages against the real simulator.
velmora_add_test(VelPagesSimTest SOURCES VelPagesSimTest.cpp QT)
target_compile_definitions(VelPagesSimTest PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
add_dependencies(VelPagesSimTest velmora-sim)
