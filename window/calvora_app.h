// SPDX-License-Identifier: MIT
// The application object: runs the main dialog for the life of the process.
#pragma once

#include <string>
#include <vector>

namespace window {

class CCalvoraApp {
 public:
  CCalvoraApp(int argc, char** argv);

  // Runs the whole program: the main dialog's loop is the program's loop.
  // Always false, for there is no loop of the application's own to start.
  bool InitInstance();

 private:
  std::vector<std::string> m_Arguments;
};

}  // namespace window
