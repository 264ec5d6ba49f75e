# The build for a server that only runs the simulator: the core library,
# velmora-sim and their tests, configured without Qt in a directory of its
# own and built there, with this build's compiler launcher or else ccache
# when it is installed. The sanitizer suite leaves it out: it is about the
# build, which the ordinary suite checks.
if(VELMORA_BUILD_UI AND NOT VELMORA_SANITIZE)
    set(VELMORA_NO_UI_LAUNCHER "${CMAKE_CXX_COMPILER_LAUNCHER}")
    if(NOT VELMORA_NO_UI_LAUNCHER)
        find_program(VELMORA_CCACHE ccache)
        if(VELMORA_CCACHE)
            set(VELMORA_NO_UI_LAUNCHER "${VELMORA_CCACHE}")
        endif()
    endif()
    add_test(NAME NoUiBuild
             COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-no-ui-build ${PROJECT_SOURCE_DIR}
                     ${CMAKE_BINARY_DIR}/no-ui ${CMAKE_GENERATOR} ${CMAKE_CXX_COMPILER} "${VELMORA_NO_UI_LAUNCHER}")
    # It builds with four jobs of its own.
    set_tests_properties(NoUiBuild PROPERTIES TIMEOUT 900 PROCESSORS 4)
endif()
