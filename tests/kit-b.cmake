velmora_add_test(KsButtonTest SOURCES KsButtonTest.cpp QT)
velmora_add_test(KsCheckBoxTest SOURCES KsCheckBoxTest.cpp QT)
velmora_add_test(KsGridCtrlTest SOURCES KsGridCtrlTest.cpp QT)
velmora_add_test(KsTopNavTest SOURCES KsTopNavTest.cpp QT)
