# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

velmora_add_test(KsButtonTest SOURCES KsButtonTest.cpp QT)
velmora_add_test(KsCheckBoxTest SOURCES KsCheckBoxTest.cpp QT)
velmora_add_test(KsGridCtrlTest SOURCES KsGridCtrlTest.cpp QT)
velmora_add_test(KsGridTablesTest SOURCES KsGridTablesTest.cpp QT)
velmora_add_test(KsTopNavTest SOURCES KsTopNavTest.cpp QT)
