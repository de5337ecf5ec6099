# What `cmake --install` lays out beside the programs, and the Debian package CPack builds from it:
#   cmake --install build --prefix /usr   or   (cd build && cpack -G DEB)
include(GNUInstallDirs)
# Installing needs the programs, not every test and benchmark; scripts/package builds first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

if(ZORVAN_BUILD_GUI)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/zorvan.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/images/client_icon.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME zorvan.png)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/images/starter_icon.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME zorvan-starter.png)
  # The land's picture for whoever looks at the package; the programs carry their pictures inside.
  install(FILES ${CMAKE_SOURCE_DIR}/assets/images/land.png DESTINATION ${CMAKE_INSTALL_DATADIR}/zorvan)
endif()
# The local server lets a family or a class try the land on one machine.
install(TARGETS zorvan-localserver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(CPACK_PACKAGE_NAME "zorvan")
set(CPACK_PACKAGE_VENDOR "Zorvan")
set(CPACK_PACKAGE_CONTACT "Zorvan maintainers <zorvan@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Zorvan: a virtual land for pupils (client, starter, local server)")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://localhost/")
# Libraries the programs link are found by dpkg-shlibdeps; what Qt loads at run time is not, so
# the plugins are named: the screen, SQLite for the local server, sound and picture formats, and
# the Slovak texts of Qt's own dialogs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6webenginecore6-bin, libqt6sql6-sqlite, libqt6multimedia6, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-pulseaudio | gstreamer1.0-alsa, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_GENERATOR "DEB")
include(CPack)
