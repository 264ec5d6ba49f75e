# Every program here needs the widgets.
if(NOT VELMORA_BUILD_UI)
    return()
endif()

# End to end: the terminal's windows in the test process against a real
# velmora-sim, and the built terminal itself started as a user starts it.
velmora_add_test(EndToEndTerminalTest SOURCES EndToEndTerminalTest.cpp TerminalFlow.cpp LIBS nlohmann_json::nlohmann_json QT)
target_compile_definitions(EndToEndTerminalTest PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
add_dependencies(EndToEndTerminalTest velmora-sim)

velmora_add_test(EndToEndSessionTest SOURCES EndToEndSessionTest.cpp TerminalFlow.cpp LIBS nlohmann_json::nlohmann_json QT)
target_compile_definitions(EndToEndSessionTest PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
add_dependencies(EndToEndSessionTest velmora-sim)

velmora_add_test(EndToEndNoticesTest SOURCES EndToEndNoticesTest.cpp TerminalFlow.cpp LIBS nlohmann_json::nlohmann_json QT)
target_compile_definitions(EndToEndNoticesTest PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
add_dependencies(EndToEndNoticesTest velmora-sim)

velmora_add_test(EndToEndProcessTest SOURCES EndToEndProcessTest.cpp QT)
target_compile_definitions(EndToEndProcessTest PRIVATE
    VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>"
    VELMORA_BIN="$<TARGET_FILE:velmora>")
add_dependencies(EndToEndProcessTest velmora-sim velmora)

# `make run` (scripts/run-velmora) from a build directory of copies.
velmora_add_test(MakeRunTest SOURCES MakeRunTest.cpp QT)
target_compile_definitions(MakeRunTest PRIVATE
    VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>"
    VELMORA_BIN="$<TARGET_FILE:velmora>"
    VELMORA_INI_SET="$<TARGET_FILE:velmora-ini-set>"
    VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(MakeRunTest velmora-sim velmora velmora-ini-set)

velmora_add_test(EndToEndSecurityViewTest SOURCES EndToEndSecurityViewTest.cpp TerminalFlow.cpp LIBS nlohmann_json::nlohmann_json QT)
target_compile_definitions(EndToEndSecurityViewTest PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
add_dependencies(EndToEndSecurityViewTest velmora-sim)
