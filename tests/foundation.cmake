velmora_add_test(IniFileTest SOURCES IniFileTest.cpp)
velmora_add_test(ConfigStoreTest SOURCES ConfigStoreTest.cpp)
velmora_add_test(SessionRecordTest SOURCES SessionRecordTest.cpp)
velmora_add_test(StartupRulesTest SOURCES StartupRulesTest.cpp LIBS velmora_startup_rules)

# Starts the real terminal as first and second instance.
if(VELMORA_BUILD_UI)
    velmora_add_test(SingleInstanceTest SOURCES SingleInstanceTest.cpp QT)
    target_compile_definitions(SingleInstanceTest PRIVATE VELMORA_BIN="$<TARGET_FILE:velmora>")
    add_dependencies(SingleInstanceTest velmora)
endif()
