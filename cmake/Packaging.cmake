# SPDX-License-Identifier: MIT
# Debian package of the installed tree: `cpack -G DEB` in a build folder (or the `package`
# target) writes calvora_VERSION_ARCH.deb. dpkg-shlibdeps works out the run-time Depends from
# the libraries the two executables link, so they follow the Qt and C++ runtime of the build
# machine; the desktop, MIME and icon caches are refreshed by the triggers of Debian's
# desktop-file-utils, shared-mime-info and hicolor-icon-theme. The one maintainer script,
# postrm, removes on purge what the window wrote under /var/lib.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME calvora)
set(CPACK_PACKAGE_VENDOR "The Calvora developers")
set(CPACK_PACKAGE_CONTACT "The Calvora developers <dev@calvora.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "step-by-step solver for equations in x")
set(CPACK_PACKAGE_DESCRIPTION
  "Calvora solves one equation in the unknown x, built from numbers, letters,\n\
the operators + - * / ^ =, brackets and sixteen three-letter functions, and\n\
shows the whole way from the equation to the value of x, one rewritten\n\
equation per line, complex values included. The package holds the window\n\
(calvora) and the command-line solver (calvora-cli).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack copies the script with its permissions; it is kept executable in the source tree.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/postrm)
# Help, licence and changes are opened with the desktop's own programs through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")

include(CPack)
