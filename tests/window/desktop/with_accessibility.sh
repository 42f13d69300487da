#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a desktop of its own (with_desktop.sh) inside a D-Bus session of its
# own, on which the accessibility bus starts when asked for, with Qt's accessibility
# bridge switched on, as a screen reader's desktop has it. Exits 77 (skipped) with a
# message when a piece is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v dbus-run-session >/dev/null 2>&1; then
  echo "SKIPPED: dbus-run-session is not installed (scripts/deps.sh installs dbus)"; exit 77
fi
if [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
  echo "SKIPPED: the accessibility bus is not installed (scripts/deps.sh installs at-spi2-core)"; exit 77
fi
if ! /usr/bin/python3 -c 'import pyatspi' >/dev/null 2>&1; then
  echo "SKIPPED: pyatspi is not installed (scripts/deps.sh installs python3-pyatspi)"; exit 77
fi

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export CALVORA_ATSPI_LISTENER="$here/atspi_listener.py"
# The session bus ends with the command; the accessibility bus it started ends with it.
exec dbus-run-session -- "$here/with_desktop.sh" "$@"
