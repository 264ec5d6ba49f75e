# velmora-sim: the model, the rules and the books as a library, and the real
# process over HTTP, spoken to with the terminal's own network layer.
foreach(name SimRulesTest SimMarketTest SimOptionsTest SimLoginTest SimGroupCommitTest)
    velmora_add_test(${name} SOURCES ${name}.cpp LIBS velmora_sim_lib)
endforeach()

velmora_add_test(DemoPasswordFileTest SOURCES DemoPasswordFileTest.cpp LIBS velmora_sim_lib)
target_compile_definitions(DemoPasswordFileTest PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
add_dependencies(DemoPasswordFileTest velmora-sim)

# SimTlsTest speaks TLS with OpenSSL itself, to ask for the versions the
# simulator must refuse.
find_package(OpenSSL REQUIRED)
velmora_add_test(SimTlsTest SOURCES SimTlsTest.cpp LIBS OpenSSL::SSL PkgConfig::CURL)
foreach(name SimContractTest SimDurabilityTest SimBadInputTest SimLimitsTest SimProcessTest)
    velmora_add_test(${name} SOURCES ${name}.cpp)
endforeach()
foreach(name SimContractTest SimDurabilityTest SimBadInputTest SimLimitsTest SimTlsTest SimProcessTest)
    target_compile_definitions(${name} PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
    add_dependencies(${name} velmora-sim)
endforeach()
