velmora_add_test(VelEngineStatusTest SOURCES VelEngineStatusTest.cpp LIBS velmora_ui)
velmora_add_test(VelLoginDlgTest SOURCES VelLoginDlgTest.cpp QT)
velmora_add_test(VelTitleStripTest SOURCES VelTitleStripTest.cpp QT)
velmora_add_test(VelDlgTest SOURCES VelDlgTest.cpp QT)
velmora_add_test(QtChineseTextsTest SOURCES QtChineseTextsTest.cpp QT)

# The windows against the real simulator; also writes the screenshots.
velmora_add_test(VelWindowsSimTest SOURCES VelWindowsSimTest.cpp QT)
target_compile_definitions(VelWindowsSimTest PRIVATE
    VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>"
    VELMORA_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
add_dependencies(VelWindowsSimTest velmora-sim)
