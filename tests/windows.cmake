velmora_add_test(VelEngineStatusTest SOURCES VelEngineStatusTest.cpp LIBS velmora_ui)
velmora_add_test(VelLoginDlgTest SOURCES VelLoginDlgTest.cpp VelWindowsTestEnv.cpp QT)
velmora_add_test(VelTitleStripTest SOURCES VelTitleStripTest.cpp QT)
velmora_add_test(VelDlgTest SOURCES VelDlgTest.cpp VelWindowsTestEnv.cpp QT)
