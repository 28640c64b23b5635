# Installed the Debian way: the game in games/, its data in share/games/asylum (where the
# executable looks for it), a desktop entry and an icon for the menus.
install(TARGETS asylum RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION share/games/asylum)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/asylum.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/asylum.svg DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME asylum)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_CONTACT "Asylum developers <maintainers@users.noreply.c-seed-415b15e3.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "First-person horror escape game for touch screens and desktops")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)
# Shared libraries are found by dpkg-shlibdeps; what the game opens at run time by name is listed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra, fonts-gotico-antiqua, fonts-blankenburg, fonts-gnutypewriter, libgl1-mesa-dri, libegl-mesa0")
include(CPack)
