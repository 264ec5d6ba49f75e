# --help and --version of the built programs, answered without a display.
if(VELMORA_BUILD_UI)
    add_test(NAME CommandLine
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/CommandLineTest.sh ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} ${PROJECT_VERSION})
endif()
