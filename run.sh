#!/usr/bin/env bash
# Builds Vexilon as build/vexilon and starts it on the current X display.
# Its settings file is build/vexilon.ini, its caption file build/vexilon.properties.
# The display is checked first: without one the script ends at once, before any build.
set -euo pipefail
cd "$(dirname "$0")"

if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: there is no X display (DISPLAY is not set)." >&2
  echo "run.sh: Vexilon manages the windows of an X11 session; start it from a terminal inside one." >&2
  exit 1
fi
# The dependency step installs xdpyinfo (x11-utils) along with what the build needs.
./tools/deps.sh --run-only
if ! xdpyinfo >/dev/null 2>&1; then
  echo "run.sh: the X display \"$DISPLAY\" cannot be opened; is the X server running and may this user use it?" >&2
  exit 1
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target vexilon vexilon-savecaptions
exec ./build/vexilon
