# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

velmora_add_test(ContractPageTest SOURCES ContractPageTest.cpp QT)
velmora_add_test(SecurityPanelTest SOURCES SecurityPanelTest.cpp QT)
velmora_add_test(ReviewPageTest SOURCES ReviewPageTest.cpp QT)
velmora_add_test(SettingsPageTest SOURCES SettingsPageTest.cpp QT)

# Pictures of every page in both themes, with data from a real velmora-sim.
velmora_add_test(PageScreenshotTest SOURCES PageScreenshotTest.cpp QT)
target_compile_definitions(PageScreenshotTest PRIVATE
    VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>"
    VELMORA_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
add_dependencies(PageScreenshotTest velmora-sim)
