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
