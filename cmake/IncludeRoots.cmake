# SPDX-License-Identifier: MIT
# Every library reaches the headers of its own folder and of the libraries it links, and no
# others. The source root is never an include folder: each library gets an include root of
# its own in the build tree that holds one link, named like the folder, to its source folder,
# so that `#include "engine/engine.h"` finds the engine's header through the engine's root only.
function(calvora_include_root target scope folder)
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()
