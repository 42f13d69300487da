# SPDX-License-Identifier: MIT
# Install layout of the desktop application: `cmake --install BUILD --prefix PREFIX` gives
#   PREFIX/bin/calvora, PREFIX/bin/calvora-cli
#   PREFIX/share/calvora/            language list and files, documents, help
#   PREFIX/share/calvora/web/        the web page, when it has been built (below)
#   PREFIX/share/applications/calvora.desktop, PREFIX/share/mime/packages/calvora.xml
#   PREFIX/share/icons/hicolor/SIZExSIZE/apps/calvora.png and scalable/apps/calvora.svg
#   PREFIX/share/metainfo/org.example.calvora.metainfo.xml (what software centres show)
#   PREFIX/share/bash-completion/completions/calvora-cli
#   PREFIX/share/man/man1/calvora.1.gz, calvora-cli.1.gz, PREFIX/share/doc/calvora/copyright, changelog.gz
# The programs look for their data beside the executable and then in ../share/calvora/
# relative to it, so the tree works under any prefix without a wrapper script.
include(GNUInstallDirs)

set(CALVORA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/calvora)

foreach(program calvora calvora-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The data the programs read at run time, as data/ copied it beside the executables.
install(FILES ${CALVORA_RUNTIME_DATA} DESTINATION ${CALVORA_INSTALL_DATADIR})

# Debian wants the licences of everything in the programs in the documentation folder: the
# project's own and those of the two libraries compiled into calvora-cli.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian-copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/calvora RENAME copyright)

# The AppStream component, named by its id; it gives the release its version and date.
set(CALVORA_APPSTREAM_ID org.example.calvora)
configure_file(${PROJECT_SOURCE_DIR}/data/desktop/calvora.metainfo.xml
  ${CMAKE_BINARY_DIR}/desktop/${CALVORA_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${CALVORA_APPSTREAM_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Bash completion goes where bash-completion looks under the prefix: its own folder taken
# relative to its own prefix (share/bash-completion/completions on Debian), so that
# /usr, /usr/local and ~/.local all work.
set(CALVORA_COMPLETIONS_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_get_variable(calvora_completions bash-completion completionsdir)
  pkg_get_variable(calvora_completions_prefix bash-completion prefix)
  if(calvora_completions_prefix AND calvora_completions MATCHES "^${calvora_completions_prefix}/(.+)$")
    set(CALVORA_COMPLETIONS_DIR ${CMAKE_MATCH_1})
  endif()
endif()
install(FILES ${PROJECT_SOURCE_DIR}/data/completion/calvora-cli DESTINATION ${CALVORA_COMPLETIONS_DIR})

install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/calvora.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/calvora-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME calvora.xml)

foreach(size ${CALVORA_ICON_SIZES})
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/calvora-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME calvora.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/calvora.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages are installed compressed, as man and Debian expect; -n keeps the time stamp out
# of the archive so that two builds give the same bytes.
find_program(CALVORA_GZIP gzip REQUIRED)
# Debian wants a changelog of its own format in the documentation folder, compressed the same way.
function(calvora_gzip source out)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CALVORA_GZIP} -9 -n -c ${source} > ${out}
    DEPENDS ${source}
    VERBATIM)
endfunction()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
set(CALVORA_MAN_PAGES)
# The pages and the changelog name the version, so each is configured before it is compressed.
foreach(page calvora.1 calvora-cli.1)
  configure_file(${PROJECT_SOURCE_DIR}/data/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  calvora_gzip(${CMAKE_BINARY_DIR}/man/${page} ${CMAKE_BINARY_DIR}/man/${page}.gz)
  list(APPEND CALVORA_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian-changelog.in ${CMAKE_BINARY_DIR}/man/changelog @ONLY)
calvora_gzip(${CMAKE_BINARY_DIR}/man/changelog ${CMAKE_BINARY_DIR}/man/changelog.gz)
add_custom_target(calvora_compressed_docs ALL DEPENDS ${CALVORA_MAN_PAGES} ${CMAKE_BINARY_DIR}/man/changelog.gz)
install(FILES ${CALVORA_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/man/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/calvora)

include(${CMAKE_CURRENT_LIST_DIR}/Packaging.cmake)

# The web page, when scripts/build-web.sh has built it into CALVORA_WEB_DIR (the folder
# that holds its index.html): installed as it is, so that it can be opened from disk or
# served from share/calvora/web/. Without it the rest installs as before.
set(CALVORA_WEB_DIR ${PROJECT_SOURCE_DIR}/build/web CACHE PATH
  "The built web page that cmake --install and the Debian package take along when it is there")
install(DIRECTORY ${CALVORA_WEB_DIR}/ DESTINATION ${CALVORA_INSTALL_DATADIR}/web OPTIONAL)
