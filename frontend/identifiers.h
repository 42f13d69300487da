// SPDX-License-Identifier: MIT
// The identifiers by which the text catalogue and every front end know the controls and
// the menu commands (the language files' texts are filed under them).
#pragma once

namespace frontend::id {

// Controls of the main dialog.
inline constexpr int kEquation = 1000;
inline constexpr int kLabelEquation = 1001;
inline constexpr int kSolve = 1002;
inline constexpr int kAutoClear = 1005;
inline constexpr int kOutput = 1042;
inline constexpr int kStrip = 1043;
inline constexpr int kBanner = 1052;

// Menu commands.
inline constexpr int kAppExit = 40001;
inline constexpr int kClearResult = 40002;
inline constexpr int kSaveResult = 40004;
inline constexpr int kOpenEquation = 40005;
inline constexpr int kSaveEquationAs = 40006;
inline constexpr int kSelectAll = 40007;
inline constexpr int kCopy = 40008;
inline constexpr int kHelp = 40009;
inline constexpr int kClearEquation = 40010;
inline constexpr int kRecentDeactivate = 40011;
inline constexpr int kRecentClear = 40012;
inline constexpr int kInfo = 40019;
inline constexpr int kChanges = 40020;
inline constexpr int kLicense = 40021;
inline constexpr int kSaveEquation = 40025;
inline constexpr int kNewEquation = 40027;
// Edit: the checkable options that change what a solve shows.
inline constexpr int kShowReasons = 40028;

// Positions in the File popup of the submenus that have a caption of their own.
inline constexpr int kRecentPopup = 7;
inline constexpr int kLanguagePopup = 8;

}  // namespace frontend::id
