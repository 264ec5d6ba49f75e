# Installation layout and the Debian package (`make package`).

# The desktop entry and the icons are the terminal's; a build without the
# widgets has no terminal to start.
if(VELMORA_BUILD_UI)
    install(FILES ${PROJECT_SOURCE_DIR}/res/velmora.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(size 16 24 32 48 64 128 256)
        install(FILES ${PROJECT_SOURCE_DIR}/res/icons/velmora-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME velmora.png)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/res/icons/velmora.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# Man pages and the Debian changelog are installed compressed, as Debian
# wants them: gzip -9 without a name or time stamp, so a rebuild gives the
# same bytes.
set(VELMORA_GZIPPED_DIR ${CMAKE_BINARY_DIR}/gzipped)
set(VELMORA_GZIPPED)
function(velmora_gzip source name)
    set(output ${VELMORA_GZIPPED_DIR}/${name}.gz)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_GZIPPED_DIR}
        COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" sh ${source} ${output}
        DEPENDS ${source}
        VERBATIM)
    set(VELMORA_GZIPPED ${VELMORA_GZIPPED} ${output} PARENT_SCOPE)
endfunction()
velmora_gzip(${PROJECT_SOURCE_DIR}/res/velmora-sim.1 velmora-sim.1)
velmora_gzip(${PROJECT_SOURCE_DIR}/res/changelog changelog.Debian)
if(VELMORA_BUILD_UI)
    velmora_gzip(${PROJECT_SOURCE_DIR}/res/velmora.1 velmora.1)
    install(FILES ${VELMORA_GZIPPED_DIR}/velmora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
add_custom_target(velmora_gzipped ALL DEPENDS ${VELMORA_GZIPPED})
install(FILES ${VELMORA_GZIPPED_DIR}/velmora-sim.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The simulator as a user service: systemctl --user enable --now velmora-sim.
install(FILES ${PROJECT_SOURCE_DIR}/res/velmora-sim.service DESTINATION lib/systemd/user)

# The one lintian finding that does not apply to us, with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/res/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME velmora)

# Debian keeps a package's documents under the package's own name.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/res/copyright
              ${VELMORA_GZIPPED_DIR}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The first Debian revision of the upstream version; the file keeps the
# upstream version alone, so the name users type stays velmora_1.0.0_amd64.deb.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME velmora_${PROJECT_VERSION}_amd64.deb)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora maintainers <maintainers@velmora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "China A-share trading terminal with a local paper-trading simulator")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmora is a desktop stock-trading terminal for the China A-share market\nwith a Chinese user interface: watchlist quotes, order entry, funds and\npositions, K-line history and order history against a web trading counter.\n.\nvelmora-sim is a local paper-trading counter and quote engine for practice\noffline; it also runs as the user service velmora-sim.service.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The build keeps its debug information; the package ships the programs without it.
set(CPACK_STRIP_FILES ON)
# Shared libraries are found by dpkg-shlibdeps; libcurl (opened by the first
# request; 7.85 brought the protocol list the client sets), the platform
# plugins, the SVG icon engine, a CJK font and Qt's Chinese translation of
# its own texts are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcurl4 (>= 7.85.0), qt6-qpa-plugins, libqt6svg6, fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
