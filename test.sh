#!/usr/bin/env bash
# Builds Vexilon and runs every test: unit tests, settings-file tests, the real-X tests
# (each starts its own Xvfb), and the same tests again under AddressSanitizer/UBSan.
set -euo pipefail
cd "$(dirname "$0")"

./tools/deps.sh

jobs=$(nproc)
status=0

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVEXILON_SANITIZE=ON -DVEXILON_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"

# The X tests start servers and clients of their own; run them in parallel with the rest.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "== tests (release build)"
ctest --test-dir build --output-on-failure -j"$((jobs * 2))" || status=1
echo "== tests (AddressSanitizer and UBSan build)"
ctest --test-dir build-asan --output-on-failure -j"$((jobs * 2))" || status=1

exit $status
