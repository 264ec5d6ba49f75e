# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

velmora_add_test(VelEngineStatusTest SOURCES VelEngineStatusTest.cpp QT)
velmora_add_test(VelLoginDlgTest SOURCES VelLoginDlgTest.cpp QT)
velmora_add_test(VelTitleStripTest SOURCES VelTitleStripTest.cpp QT)
velmora_add_test(VelWindowPlacementTest SOURCES VelWindowPlacementTest.cpp QT)
velmora_add_test(VelDlgTest SOURCES VelDlgTest.cpp QT)
velmora_add_test(VelIndexStripTest SOURCES VelIndexStripTest.cpp QT)
velmora_add_test(VelDlgPlacementTest SOURCES VelDlgPlacementTest.cpp QT)
velmora_add_test(VelLayoutFitTest SOURCES VelLayoutFitTest.cpp QT)
velmora_add_test(VelSideCardsTest SOURCES VelSideCardsTest.cpp QT)
velmora_add_test(QtChineseTextsTest SOURCES QtChineseTextsTest.cpp QT)

# The windows against the real simulator; also writes the screenshots.
velmora_add_test(VelWindowsSimTest SOURCES VelWindowsSimTest.cpp QT)
target_compile_definitions(VelWindowsSimTest PRIVATE
    VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>"
    VELMORA_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
add_dependencies(VelWindowsSimTest velmora-sim)

velmora_add_test(VelSecurityFeedTest SOURCES VelSecurityFeedTest.cpp QT)
target_compile_definitions(VelSecurityFeedTest PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
add_dependencies(VelSecurityFeedTest velmora-sim)
velmora_add_test(VelSecuritySearchTest SOURCES VelSecuritySearchTest.cpp QT)
target_compile_definitions(VelSecuritySearchTest PRIVATE
    VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>"
    VELMORA_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
add_dependencies(VelSecuritySearchTest velmora-sim)

# Windows on a real X display: each program starts an Xvfb of its own and
# runs on the xcb platform, so the tray, the mapping of windows and the
# pixels on the screen are the server's, not a stand-in's. Each program is
# one ctest case.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb xcb-xtest)
file(GLOB VELMORA_X11_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/x11/*.cpp)
add_library(velmora_x11_test_support STATIC ${VELMORA_X11_TEST_SUPPORT_SOURCES})
target_link_libraries(velmora_x11_test_support PUBLIC velmora_test_support velmora_ui Qt6::Test PkgConfig::XCB)

function(velmora_add_x11_test NAME)
    add_executable(${NAME} ${ARGN})
    set_target_properties(${NAME} PROPERTIES AUTOMOC ON)
    target_link_libraries(${NAME} PRIVATE velmora_x11_test_support)
    add_test(NAME ${NAME} COMMAND ${NAME})
    set_tests_properties(${NAME} PROPERTIES
        TIMEOUT 300
        ENVIRONMENT "${VELMORA_TEST_DIRS}")
endfunction()

velmora_add_x11_test(VelTrayTest VelTrayTest.cpp)
# The same under openbox, where hiding and showing the window go through
# the window manager; without a notification area openbox iconifies it.
add_test(NAME VelTrayUnderOpenbox COMMAND VelTrayTest --gtest_filter=*EachWayOfHiding*)
set_tests_properties(VelTrayUnderOpenbox PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "VELMORA_TEST_WM=openbox;${VELMORA_TEST_DIRS}")
velmora_add_x11_test(VelLoginScreenTest VelLoginScreenTest.cpp)

# The terminal's windows against the simulator under openbox, with a
# notification area (TrayFlow).
function(velmora_add_tray_flow_test NAME)
    velmora_add_x11_test(${NAME} ${NAME}.cpp TrayFlow.cpp TerminalFlow.cpp)
    target_link_libraries(${NAME} PRIVATE nlohmann_json::nlohmann_json)
    target_compile_definitions(${NAME} PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
    add_dependencies(${NAME} velmora-sim)
    set_tests_properties(${NAME} PROPERTIES
        TIMEOUT 600
        ENVIRONMENT "VELMORA_TEST_WM=openbox;${VELMORA_TEST_DIRS}")
endfunction()
# The account reaching a window hidden to the tray.
velmora_add_tray_flow_test(EndToEndTrayTest)
# The session ended or changed, the login over the window typed by keys;
# also on a laptop's 1366 x 768 and on 1920 x 1080 at 150 %, where the
# window and the dialog over it take other places.
velmora_add_tray_flow_test(EndToEndTraySessionTest)
foreach(SCREEN "1366x768;1" "1920x1080;1.5")
    list(GET SCREEN 0 SIZE)
    list(GET SCREEN 1 SCALE)
    add_test(NAME EndToEndTraySessionOn${SIZE}At${SCALE} COMMAND EndToEndTraySessionTest)
    set_tests_properties(EndToEndTraySessionOn${SIZE}At${SCALE} PROPERTIES
        TIMEOUT 600
        ENVIRONMENT "VELMORA_TEST_SCREEN=${SIZE};VELMORA_TEST_WM=openbox;QT_SCALE_FACTOR=${SCALE};${VELMORA_TEST_DIRS}")
endforeach()

# The built terminal on its own display, ended while one of its requests runs.
velmora_add_x11_test(EndToEndCloseTest EndToEndCloseTest.cpp)
target_compile_definitions(EndToEndCloseTest PRIVATE VELMORA_BIN="$<TARGET_FILE:velmora>")
add_dependencies(EndToEndCloseTest velmora)

# The built terminal's index strip against the real simulator, on its own display.
velmora_add_x11_test(EndToEndIndexStripTest EndToEndIndexStripTest.cpp)
target_compile_definitions(EndToEndIndexStripTest PRIVATE
    VELMORA_BIN="$<TARGET_FILE:velmora>"
    VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
add_dependencies(EndToEndIndexStripTest velmora velmora-sim)

# The main window under openbox, each on a screen of its own: a laptop's
# 1366 x 768, a 1920 x 1080 screen at 150 % and a 2560 x 1440 one.
add_executable(VelWorkspaceScreenTest VelWorkspaceScreenTest.cpp)
set_target_properties(VelWorkspaceScreenTest PROPERTIES AUTOMOC ON)
target_link_libraries(VelWorkspaceScreenTest PRIVATE velmora_x11_test_support)
function(velmora_add_workspace_screen NAME SCREEN SCALE FILTER)
    add_test(NAME ${NAME} COMMAND VelWorkspaceScreenTest --gtest_filter=${FILTER})
    set_tests_properties(${NAME} PROPERTIES
        TIMEOUT 300
        ENVIRONMENT "VELMORA_TEST_SCREEN=${SCREEN};VELMORA_TEST_WM=openbox;QT_SCALE_FACTOR=${SCALE};${VELMORA_TEST_DIRS}")
endfunction()
velmora_add_workspace_screen(WorkspaceOn1366x768 1366x768 1 *OnTheScreenAtStart*)
velmora_add_workspace_screen(WorkspaceOn1920x1080At150 1920x1080 1.5 *OnTheScreenAtStart*)
velmora_add_workspace_screen(WorkspaceMaximisedOn2560x1440 2560x1440 1 *FillsTheScreen*)
velmora_add_workspace_screen(IndexStripOn1366x768 1366x768 1 *IndexStrip*)
velmora_add_workspace_screen(IndexStripOn1920x1080At150 1920x1080 1.5 *IndexStrip*)

# The grids' frozen columns under openbox on a small screen, at two scale
# factors.
add_executable(GridFrozenColumnsScreenTest GridFrozenColumnsScreenTest.cpp)
set_target_properties(GridFrozenColumnsScreenTest PROPERTIES AUTOMOC ON)
target_link_libraries(GridFrozenColumnsScreenTest PRIVATE velmora_x11_test_support)
foreach(SCALE 1 1.5)
    add_test(NAME GridFrozenColumnsAt${SCALE} COMMAND GridFrozenColumnsScreenTest)
    set_tests_properties(GridFrozenColumnsAt${SCALE} PROPERTIES
        TIMEOUT 300
        ENVIRONMENT "VELMORA_TEST_SCREEN=1024x768;VELMORA_TEST_WM=openbox;QT_SCALE_FACTOR=${SCALE};${VELMORA_TEST_DIRS}")
endforeach()

# The built terminal under openbox against the real simulator, by keys alone.
velmora_add_x11_test(EndToEndKeysTest EndToEndKeysTest.cpp)
target_compile_definitions(EndToEndKeysTest PRIVATE
    VELMORA_BIN="$<TARGET_FILE:velmora>"
    VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
add_dependencies(EndToEndKeysTest velmora velmora-sim)
set_property(TEST EndToEndKeysTest APPEND PROPERTY ENVIRONMENT "VELMORA_TEST_WM=openbox")
