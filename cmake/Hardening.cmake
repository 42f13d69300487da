# SPDX-License-Identifier: MIT
# Release builds are hardened as Debian hardens its packages: checked string and memory
# functions, stack protection, a read-only relocation table bound at start-up, and
# position-independent executables. Debug builds (the sanitizer builds among them) stay plain.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(calvora_release $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
add_compile_options(
  "$<${calvora_release}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
add_link_options("$<${calvora_release}:LINKER:-z,relro;LINKER:-z,now>")
