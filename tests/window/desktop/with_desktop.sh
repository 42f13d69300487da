#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a desktop of its own: a virtual X server on a free display
# with the openbox window manager, both ended when the command ends. Exits 77
# (skipped) with a message when either program is missing.
set -euo pipefail

for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/deps.sh installs xvfb, openbox and x11-utils)"
    exit 77
  fi
done

work=$(mktemp -d)
server=
manager=
cleanup() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# One try at the desktop: the server picks a free display itself and writes its number
# once it accepts clients, then the window manager's own configuration, not the user's,
# starts on it. False, with what went wrong in $work/why, when either does not come up.
start_desktop() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
  server=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    { echo "the virtual X server did not start:"; cat "$work/server.log"; } >"$work/why"
    return 1
  fi
  export DISPLAY=":$(tr -d '\n' <"$work/display")"

  mkdir -p "$work/config"
  XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/manager.log" 2>&1 &
  manager=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$manager" 2>/dev/null || break
    sleep 0.1
  done
  { echo "the window manager did not start:"; cat "$work/manager.log"; echo "the X server said:"; cat "$work/server.log"; } >"$work/why"
  return 1
}

# Now and then, on a busy machine, a desktop does not come up; a new one is started, up
# to three times, before the test is given up.
started=false
for attempt in 1 2 3; do
  if start_desktop; then
    started=true
    break
  fi
  echo "desktop try $attempt failed: $(head -n 1 "$work/why")"
  { [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null; } || true
  { [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null; } || true
  manager=
  server=
done
if ! $started; then
  cat "$work/why"; exit 1
fi

export QT_QPA_PLATFORM=xcb
"$@"
