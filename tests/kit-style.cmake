# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

velmora_add_test(KsThemeTest SOURCES KsThemeTest.cpp QT)
velmora_add_test(KsControlStyleTest SOURCES KsControlStyleTest.cpp QT)
velmora_add_test(DialogBuilderTest SOURCES DialogBuilderTest.cpp QT)
velmora_add_test(KsPageBaseTest SOURCES KsPageBaseTest.cpp QT)
velmora_add_test(KsStatusBarTest SOURCES KsStatusBarTest.cpp QT)
velmora_add_test(KsCardPanelTest SOURCES KsCardPanelTest.cpp QT)
