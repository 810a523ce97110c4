#!/usr/bin/env bash
# Builds Vexilon and starts it on the current X display.
set -euo pipefail
cd "$(dirname "$0")"

./tools/deps.sh --run-only
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target vexilon 2>/dev/null || {
  echo "run.sh: the program itself (build/vexilon) is not built yet: only the libraries and tests exist so far." >&2
  exit 1
}
if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: no X display (DISPLAY is not set); start Vexilon inside an X11 session." >&2
  exit 1
fi
exec ./build/vexilon
