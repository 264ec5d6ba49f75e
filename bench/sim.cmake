# velmora-sim under order load against a reference server, and beside slow
# clients (both need the test fixtures for the simulator process; the load
# figure also the books check and the simulator's own store for the
# reference).
if(TARGET velmora_test_support)
    add_executable(SimLoadBench SimLoadBench.cpp ReferenceServer.cpp)
    target_link_libraries(SimLoadBench PRIVATE velmora_test_support velmora_sim_lib benchmark::benchmark)
    add_executable(SlowClientBench SlowClientBench.cpp)
    target_link_libraries(SlowClientBench PRIVATE velmora_test_support benchmark::benchmark)
    foreach(name SimLoadBench SlowClientBench)
        target_compile_definitions(${name} PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
        add_dependencies(${name} velmora-sim)
    endforeach()
endif()

# velmora-sim's logins under a burst of wrong ones: memory, the right login's
# time and the time of an unknown account's.
if(TARGET velmora_test_support)
    add_executable(SimLoginBench SimLoginBench.cpp)
    target_link_libraries(SimLoginBench PRIVATE velmora_test_support velmora_sim_lib benchmark::benchmark)
    target_compile_definitions(SimLoginBench PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
    add_dependencies(SimLoginBench velmora-sim)
endif()
