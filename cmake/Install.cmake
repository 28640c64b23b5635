# Installed the Debian way: the game in games/, its data in share/games/asylum (where the
# executable looks for it), a desktop entry and an icon for the menus, the manual page, the
# licence and the changelog where Debian keeps them.
set(ASYLUM_VERSION 0.1.0)
set(ASYLUM_MAINTAINER "" CACHE STRING "The package's maintainer, \"Name <address>\" (tools/package takes git's user)")
install(TARGETS asylum RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION share/games/asylum)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/asylum.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/asylum.svg DESTINATION share/icons/hicolor/scalable/apps)

# The manual page is what --help prints, laid out for man; the cross build runs the game through
# its emulator to ask.
set(packaging ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${packaging}/asylum.6.gz
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:asylum> --help > ${packaging}/help.txt
  COMMAND ${CMAKE_COMMAND} -DHELP=${packaging}/help.txt -DDESCRIPTION=${CMAKE_SOURCE_DIR}/packaging/description.txt
          -DVERSION=${ASYLUM_VERSION} -DOUT=${packaging}/asylum.6 -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMAND gzip -9nf ${packaging}/asylum.6 -c > ${packaging}/asylum.6.gz
  DEPENDS asylum ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake ${CMAKE_SOURCE_DIR}/packaging/description.txt
  VERBATIM)
add_custom_target(manual_page ALL DEPENDS ${packaging}/asylum.6.gz)
install(FILES ${packaging}/asylum.6.gz DESTINATION share/man/man6)

# Debian's machine-readable copyright file, made from the LICENSE file so the two cannot drift.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" holder "${licence}")
file(WRITE ${packaging}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: asylum\n\n"
  "Files: *\nCopyright: ${CMAKE_MATCH_1}\nLicense: Expat\n ${licence}\n")
install(FILES ${packaging}/copyright DESTINATION share/doc/asylum)

set(maintainer "${ASYLUM_MAINTAINER}")
if(maintainer STREQUAL "")
  set(maintainer "the Asylum developers <asylum@localhost>")
endif()
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${packaging}/changelog @ONLY)
add_custom_command(OUTPUT ${packaging}/changelog.gz
  COMMAND gzip -9nc ${packaging}/changelog > ${packaging}/changelog.gz
  DEPENDS ${packaging}/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${packaging}/changelog.gz)
install(FILES ${packaging}/changelog.gz DESTINATION share/doc/asylum)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME asylum)
set(CPACK_PACKAGE_VERSION ${ASYLUM_VERSION})
set(CPACK_PACKAGE_CONTACT "${maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person horror escape game for touch screens and desktops")
file(READ ${CMAKE_SOURCE_DIR}/packaging/description.txt CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)
# Shared libraries are found by dpkg-shlibdeps; what the game opens at run time by name is listed:
# the fonts, Mesa's drivers and the GL loaders that open them (epoxy asks for libGL, libEGL and
# libGLESv2 by name). The privacy page opens in the browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra, fonts-gotico-antiqua, fonts-blankenburg, fonts-gnutypewriter, libgl1, libegl1, libgles2, libgl1-mesa-dri, libegl-mesa0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
