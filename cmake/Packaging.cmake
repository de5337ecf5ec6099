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
# The local server lets a family or a class try the land on one machine, and a school run its own
# land as a service.
install(TARGETS zorvan-localserver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/localserver.conf DESTINATION /etc/zorvan)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/systemd/zorvan-localserver.service
              ${CMAKE_SOURCE_DIR}/packaging/systemd/zorvan-localserver-backup.service
              ${CMAKE_SOURCE_DIR}/packaging/systemd/zorvan-localserver-backup.timer
        DESTINATION /lib/systemd/system)

# Manual pages and the package's changelog, compressed as Debian keeps them (gzip -9n: no name or
# time inside, so the package is reproducible).
set(_zorvan_docs "${CMAKE_BINARY_DIR}/packaging")
set(_zorvan_doc_outputs)
foreach(_page ZorvanKlient ZorvanStarter zorvan-localserver zorvan-sign)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${_page}.1 ${_zorvan_docs}/${_page}.1 @ONLY)
  list(APPEND _zorvan_doc_outputs ${_zorvan_docs}/${_page}.1.gz)
  add_custom_command(OUTPUT ${_zorvan_docs}/${_page}.1.gz
                     COMMAND gzip -9nf -k ${_zorvan_docs}/${_page}.1
                     DEPENDS ${_zorvan_docs}/${_page}.1 VERBATIM)
  install(FILES ${_zorvan_docs}/${_page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${_zorvan_docs}/changelog @ONLY)
list(APPEND _zorvan_doc_outputs ${_zorvan_docs}/changelog.gz)
add_custom_command(OUTPUT ${_zorvan_docs}/changelog.gz
                   COMMAND gzip -9nf -k ${_zorvan_docs}/changelog
                   DEPENDS ${_zorvan_docs}/changelog VERBATIM)
add_custom_target(zorvan_package_docs ALL DEPENDS ${_zorvan_doc_outputs})
install(FILES ${_zorvan_docs}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zorvan)

set(ZORVAN_PACKAGE_MAINTAINER "Zorvan maintainers <maintainers@zorvan.sk>"
    CACHE STRING "The Debian package's maintainer: name and mail address")
set(CPACK_PACKAGE_NAME "zorvan")
set(CPACK_PACKAGE_VENDOR "Zorvan")
set(CPACK_PACKAGE_CONTACT "${ZORVAN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "virtual land for pupils: client, starter and land server")
set(CPACK_PACKAGE_DESCRIPTION
    "A land where pupils chat, write letters, play two-player board games (gomoku,
chess, trax, pentamino, reversi, klobasky, hexamino), take timed contests,
solve puzzles and quizzes and build learning modules, all in Slovak.
.
The package holds the client, the starter that keeps it up to date, and the
land's server, which a family can try on one machine and a school can run as
a service (the zorvan-localserver unit, with a nightly backup timer).")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://localhost/")
# Libraries the programs link are found by dpkg-shlibdeps; what Qt loads at run time is not, so
# the plugins are named: the screen, SQLite for the local server, sound and picture formats, and
# the Slovak texts of Qt's own dialogs. The service needs its system user made.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "adduser, init-system-helpers (>= 1.54~), qt6-qpa-plugins, libqt6webenginecore6-bin, libqt6sql6-sqlite, libqt6multimedia6, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-pulseaudio | gstreamer1.0-alsa, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/packaging/debian/conffiles
    ${CMAKE_SOURCE_DIR}/packaging/debian/postinst
    ${CMAKE_SOURCE_DIR}/packaging/debian/prerm
    ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR "DEB")
include(CPack)
