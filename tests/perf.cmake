# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

# The program icon's lazily read files against Qt's own file icon.
velmora_add_test(VelLazyIconEngineTest SOURCES VelLazyIconEngineTest.cpp QT)
