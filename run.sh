#!/usr/bin/env bash
# Builds Vexilon as build/vexilon and starts it on the current X display.
# Its settings file is build/vexilon.ini, its caption file build/vexilon.properties.
set -euo pipefail
cd "$(dirname "$0")"

./tools/deps.sh --run-only
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target vexilon vexilon-savecaptions

if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: there is no X display (DISPLAY is not set)." >&2
  echo "run.sh: Vexilon manages the windows of an X11 session; start it from a terminal inside one." >&2
  exit 1
fi
if ! xdpyinfo >/dev/null 2>&1; then
  echo "run.sh: the X display \"$DISPLAY\" cannot be opened; is the X server running and may this user use it?" >&2
  exit 1
fi
exec ./build/vexilon
