# velmora-sim under order load, against its own status route (needs the test
# fixtures for the simulator process and the books check).
if(TARGET velmora_test_support)
    add_executable(SimLoadBench SimLoadBench.cpp)
    target_link_libraries(SimLoadBench PRIVATE velmora_test_support benchmark::benchmark)
    target_compile_definitions(SimLoadBench PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
    add_dependencies(SimLoadBench velmora-sim)
endif()

# velmora-sim's logins under a burst of wrong ones: memory, the right login's
# time and the time of an unknown account's.
if(TARGET velmora_test_support)
    add_executable(SimLoginBench SimLoginBench.cpp)
    target_link_libraries(SimLoginBench PRIVATE velmora_test_support velmora_sim_lib benchmark::benchmark)
    target_compile_definitions(SimLoginBench PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
    add_dependencies(SimLoginBench velmora-sim)
endif()
