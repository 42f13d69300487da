# SPDX-License-Identifier: MIT
# One interface target carries the language level and the warning flags of every project target.
add_library(calvora_options INTERFACE)
target_compile_features(calvora_options INTERFACE cxx_std_20)
target_compile_options(calvora_options INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wshadow -Wpedantic -Wconversion -Wsign-conversion>)
