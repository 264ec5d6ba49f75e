# What the built programs do from the command line without a display.
if(VELMORA_BUILD_UI)
    add_test(NAME CommandLine
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/CommandLineTest.sh ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} ${PROJECT_VERSION})
endif()

# The kit gallery's pictures, taken without a display.
if(VELMORA_BUILD_UI)
    add_test(NAME GalleryScreenshotsWithoutDisplay
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/GalleryScreenshotsTest.sh $<TARGET_FILE:velmora-gallery>)
endif()

# Each man page describes every option of its program's --help.
add_test(NAME ManPageOptions.velmora-sim
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ManPageOptionsTest.sh $<TARGET_FILE:velmora-sim> ${PROJECT_SOURCE_DIR}/res/velmora-sim.1)
if(VELMORA_BUILD_UI)
    add_test(NAME ManPageOptions.velmora
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ManPageOptionsTest.sh $<TARGET_FILE:velmora> ${PROJECT_SOURCE_DIR}/res/velmora.1)
endif()
