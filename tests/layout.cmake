# The layering of src/ and of sim/: every include runs downward, no units
# include each other and nothing below ui/ includes Qt. The third test feeds
# the check small trees with each fault.
add_test(NAME IncludeLayers COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-include-layers src ${PROJECT_SOURCE_DIR}/src)
add_test(NAME IncludeLayersSim COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-include-layers sim ${PROJECT_SOURCE_DIR}/sim)
add_test(NAME IncludeLayersCatchesFaults
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/IncludeLayersTest.sh ${PROJECT_SOURCE_DIR}/scripts/check-include-layers)
