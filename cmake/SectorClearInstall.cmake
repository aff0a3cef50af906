# `cmake --install` lays out a game that runs where it lands: the program in bin/, its
# content in share/sectorclear/content (found from the program's own place, so no flag is
# needed), a desktop entry and the project's icon. `cpack -G DEB` makes a Debian package of
# the same layout under /usr, with the libraries the program links found by dpkg-shlibdeps.
include(GNUInstallDirs)

set(SC_INSTALL_CONTENT_DIR ${CMAKE_INSTALL_DATADIR}/sectorclear/content)
# Where the content lies as seen from the program, for the program to look there first.
file(RELATIVE_PATH SC_CONTENT_FROM_PROGRAM ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${SC_INSTALL_CONTENT_DIR})

# Called once the program's target exists.
function(sc_install_game)
  install(TARGETS sectorclear RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${SC_INSTALL_CONTENT_DIR} PATTERN "*.md" EXCLUDE)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/sectorclear.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/sectorclear.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sectorclear)

  set(CPACK_PACKAGE_NAME sectorclear)
  set(CPACK_PACKAGE_VENDOR "Sector Clear")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sector Clear, a third-person shooter")
  set(CPACK_PACKAGE_DESCRIPTION
      "Walk each level's route, clear its checkpoints of drones, big robots, bombers and turrets, and earn the cash for better guns.")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)  # the debug build's program is ten times its stripped size
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sector Clear developers")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Besides the linked libraries: the font the window draws its texts with, and OpenGL,
  # which libepoxy opens at run time.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
  set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
  include(CPack)
endfunction()
