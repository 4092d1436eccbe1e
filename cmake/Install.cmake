# What `cmake --install` puts in place, and the Debian package made from it by CPack.
# The catalogue of translations is built into the program, so it needs no file here.

set(HUELOFT_METAINFO_HOME_PAGE "https://hueloft.github.io/" CACHE STRING
    "Home page named in the AppStream metainfo; its screenshots/ folder holds doc/screenshots")
set(HUELOFT_RELEASE_DATE "2026-12-15")
set(HUELOFT_APP_ID io.github.hueloft.Hueloft)

configure_file(${PROJECT_SOURCE_DIR}/data/${HUELOFT_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${HUELOFT_APP_ID}.metainfo.xml @ONLY)

install(TARGETS hueloft RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/${HUELOFT_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/${HUELOFT_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/hueloft.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(_side 16 22 24 32 48 64 128 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/hicolor/${_side}x${_side}/hueloft.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_side}x${_side}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/doc/help.html DESTINATION ${CMAKE_INSTALL_DATADIR}/hueloft)
install(FILES ${PROJECT_SOURCE_DIR}/data/hueloft.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hueloft)
set(CPACK_PACKAGE_VENDOR "The Hueloft developers")
set(CPACK_PACKAGE_CONTACT "The Hueloft developers <hueloft@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Screen colour picker and colour editor")
set(CPACK_PACKAGE_DESCRIPTION
    "Hueloft follows the mouse pointer over the X11 desktop, shows the colour under it in a
magnifier and in thirteen notations, and captures colours with a system-wide hotkey into
a list that can be commented and saved as text, HTML, ACO or GPL.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${HUELOFT_METAINFO_HOME_PAGE})
# The runtime dependencies are what dpkg-shlibdeps finds the program linked against, and
# Qt's Wayland plugin, which Qt loads by name in a Wayland session.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-wayland)
set(CPACK_STRIP_FILES ON)
include(CPack)
