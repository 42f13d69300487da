// SPDX-License-Identifier: MIT
// The equations solved since the window opened, walked with Up and Down in the equation field.
#pragma once

#include <QString>

#include "frontend/input_history.h"

namespace window {

// The shared history over the window's strings.
using CInputHistory = frontend::CInputHistory<QString>;

}  // namespace window
