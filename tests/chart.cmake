# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

velmora_add_test(KsChartGeometryTest SOURCES KsChartGeometryTest.cpp LIBS velmora_ui)
velmora_add_test(KsChartTest SOURCES KsChartTest.cpp QT)
velmora_add_test(KsSegmentSwitchTest SOURCES KsSegmentSwitchTest.cpp QT)
