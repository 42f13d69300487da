# SPDX-License-Identifier: MIT
# The version is written once, in project() of the top-level CMakeLists.txt, and the release
# date once, here. Code reads both from the configured header calvora_version.h (target
# calvora_version); the documents that name them (change list, help page, manual pages,
# Debian changelog) are configured from the same two values.
set(CALVORA_RELEASE_DATE 2015-10-04)
string(REGEX REPLACE "^([0-9]+)-([0-9]+)-([0-9]+)$" "\\3.\\2.\\1" CALVORA_RELEASE_DAY ${CALVORA_RELEASE_DATE})
set(CALVORA_VERSION ${PROJECT_VERSION})
set(CALVORA_VERSION_TEXT "Version ${CALVORA_VERSION} (${CALVORA_RELEASE_DAY})")

configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${PROJECT_BINARY_DIR}/generated/calvora_version.h @ONLY)
add_library(calvora_version INTERFACE)
target_include_directories(calvora_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
