# The layering of src/: every include runs downward and nothing below ui/
# includes Qt. The second test feeds the check small trees with each fault.
add_test(NAME IncludeLayers COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-include-layers ${PROJECT_SOURCE_DIR}/src)
add_test(NAME IncludeLayersCatchesFaults
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/IncludeLayersTest.sh ${PROJECT_SOURCE_DIR}/scripts/check-include-layers)
