# The Debian package, built with `cpack -G DEB` in the build folder: ombrel_<version>_amd64.deb.
set(CPACK_PACKAGE_NAME ombrel)
set(CPACK_PACKAGE_VENDOR "Ombrel developers")
set(CPACK_PACKAGE_CONTACT "Ombrel developers <ombrel@example.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${OMBREL_HOMEPAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small file browser with a Russian user interface")
# CPack indents the lines after the first itself.
set(CPACK_PACKAGE_DESCRIPTION "Ombrel browses the computer's folders and the desktop's special folders in
one window of five pages: a browser page with a folder box, a folder tree and a
folder list that follow one another, and pages for the control panel, the
fonts, the printers and the recently used documents.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ombrel)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build keeps debug information; the package does not need it.
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps; what Qt loads as plugins does not show
# there: the SVG icon engine draws the program's icon. Qt's own texts (the text fields' menus, the
# standard buttons) come in Russian from the translations package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-translations-l10n")
# The forms are laid out for Liberation Sans; item icons come from the desktop's icon theme, with
# Adwaita as the fallback; MIME types by name need the shared database. (On Wayland the program runs
# through XWayland unless qt6-wayland is there; it is not recommended, as it brings in Qt Quick.)
# The network folder mounts servers through GVfs and browses them through its FUSE view; without
# them it shows the kernel's network mounts only.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, adwaita-icon-theme, hicolor-icon-theme, shared-mime-info, gvfs-backends, gvfs-fuse")

include(CPack)
