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
# Debian keeps a package's documents under the package's own name.
install(FILES ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora maintainers <maintainers@velmora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "China A-share trading terminal with a local paper-trading simulator")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmora is a desktop stock-trading terminal for the China A-share market with a Chinese\nuser interface: watchlist quotes, order entry, funds and positions, K-line history and\norder history against a web trading counter. velmora-sim is a local paper-trading counter\nand quote engine for practice offline.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The build keeps its debug information; the package ships the programs without it.
set(CPACK_STRIP_FILES ON)
# Shared libraries are found by dpkg-shlibdeps; the platform plugins, the SVG
# icon engine, a CJK font and Qt's Chinese translation of its own texts are
# loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6svg6, fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
