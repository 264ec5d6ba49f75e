# Robustness: broken peers, kills at random moments, bad input typed into the pages.

# One table of broken peers on loopback against the HTTP client; its expired
# certificate is made with OpenSSL's library.
find_package(OpenSSL REQUIRED)
velmora_add_test(HttpFaultTest SOURCES HttpFaultTest.cpp support/ExpiredCert.cpp LIBS OpenSSL::Crypto)

# A writer of settings that the crash test kills again and again.
add_executable(IniCrashWriter IniCrashWriter.cpp)
target_link_libraries(IniCrashWriter PRIVATE velmora_core)
velmora_add_test(IniCrashTest SOURCES IniCrashTest.cpp)
target_compile_definitions(IniCrashTest PRIVATE INI_CRASH_WRITER="$<TARGET_FILE:IniCrashWriter>")
add_dependencies(IniCrashTest IniCrashWriter)

# The real velmora-sim killed under order load; its books read with its own store.
velmora_add_test(SimCrashTest SOURCES SimCrashTest.cpp LIBS velmora_sim_lib)
target_compile_definitions(SimCrashTest PRIVATE VELMORA_SIM_PATH="$<TARGET_FILE:velmora-sim>")
add_dependencies(SimCrashTest velmora-sim)

# Hostile text typed and pasted into the real pages and the login dialog.
if(VELMORA_BUILD_UI)
    velmora_add_test(BadInputTest SOURCES BadInputTest.cpp QT)
endif()
