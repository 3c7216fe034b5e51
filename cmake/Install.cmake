# Installing Tablecrate as a Linux program (cmake --install, GNUInstallDirs) and its Debian
# package (CPack, `make package`).

install(TARGETS tablecrate tablecrate-cli DESTINATION ${CMAKE_INSTALL_BINDIR})

# A local id: the program is published under no domain of its own (see data/).
set(TABLECRATE_APP_ID local.tablecrate.Tablecrate)
install(FILES ${CMAKE_SOURCE_DIR}/data/${TABLECRATE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${TABLECRATE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/data/tablecrate-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME tablecrate.xml)
install(FILES ${CMAKE_SOURCE_DIR}/data/tablecrate.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The icons of the two table file types (the MIME types of tablecrate-mime.xml).
install(FILES ${CMAKE_SOURCE_DIR}/data/application-x-visual-pinball-table.svg
  ${CMAKE_SOURCE_DIR}/data/application-x-future-pinball-table.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)

# The program's icon and the table files' icons at the usual sizes, drawn at build time.
add_executable(make_icons ${CMAKE_SOURCE_DIR}/data/make_icons.cpp)
target_link_libraries(make_icons PRIVATE Qt6::Gui)
set(TABLECRATE_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${TABLECRATE_ICON_DIR}/48x48/apps/tablecrate.png
  COMMAND make_icons ${TABLECRATE_ICON_DIR}
  DEPENDS make_icons
  COMMENT "Drawing the icons"
  VERBATIM)

# Manual pages, compressed as Debian keeps them.
set(TABLECRATE_MAN_PAGES)
foreach(page tablecrate.1 tablecrate-cli.1)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/docs/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/${page})
  list(APPEND TABLECRATE_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()

# The package's documentation: copyright and changelog where Debian expects them.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(install_data ALL DEPENDS ${TABLECRATE_ICON_DIR}/48x48/apps/tablecrate.png ${TABLECRATE_MAN_PAGES}
  ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

install(DIRECTORY ${TABLECRATE_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${TABLECRATE_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tablecrate)

# What the package holds, built alone (`make package`): the programs, the demo tools, the
# help pages and the data, never the tests or the benchmarks. cpack installs what is built
# without building the whole tree first.
add_custom_target(package_contents DEPENDS tablecrate tablecrate-cli make_demo demo-player install_data)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The Debian package: `make package` (cpack -G DEB).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tablecrate)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Who built the package: the Debian builder's name and address when they are set, else the
# local user account.
if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(TABLECRATE_DEFAULT_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(TABLECRATE_DEFAULT_MAINTAINER "Tablecrate developers <tablecrate@localhost>")
endif()
set(TABLECRATE_PACKAGE_MAINTAINER "${TABLECRATE_DEFAULT_MAINTAINER}" CACHE STRING
  "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${TABLECRATE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front end for pinball simulator table collections")
set(CPACK_PACKAGE_DESCRIPTION "Tablecrate finds the Visual Pinball (.vpt, .vpx) and Future Pinball (.fpt)
table files in the directories you name, identifies each one against its
table database by checksum or by file name, and shows the collection as a
list, a tree or a grid with screenshot, flyers and rules. A double click
starts the table in its simulator. tablecrate-cli runs the identification
without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# "games" is for packages with programs in /usr/games; a front end lives in /usr/bin.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "unrtf, fonts-dejavu-core, qt6-image-formats-plugins")
if(TABLECRATE_HOME_PAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TABLECRATE_HOME_PAGE}")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The installed program as a user meets it (make test): install, package, first start.
add_test(NAME install_package COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check_install.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install_package PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
# `make package` builds the package's contents alone, not the tests.
add_test(NAME package_builds_no_test COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check_package_targets.sh
  ${CMAKE_SOURCE_DIR})
set_tests_properties(package_builds_no_test PROPERTIES TIMEOUT 900)
