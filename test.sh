#!/usr/bin/env bash
# Builds Vexilon and runs every test: unit tests, settings-file tests, the real-X tests
# (each starts its own Xvfb), the same tests again under AddressSanitizer/UBSan, and the fuzz
# targets of the readers for a bounded time each.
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

# The readers of outside input (settings file, caption file, X11 text) under libFuzzer, each
# for a bounded time: VEXILON_FUZZ_SECONDS (30 by default; 0 skips them). The corpus grows in
# build-fuzz/corpus from the seeds in fuzz/seeds; a crash leaves its input in build-fuzz/.
fuzz_seconds=${VEXILON_FUZZ_SECONDS:-30}
if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== fuzz targets (clang, libFuzzer), ${fuzz_seconds} s each"
  cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build build-fuzz -j"$jobs"
  for target in ini captions xtext; do
    corpus=build-fuzz/corpus/$target
    log=build-fuzz/$target.log
    mkdir -p "$corpus"
    if build-fuzz/fuzz_$target -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix=build-fuzz/ "$corpus" fuzz/seeds/$target >"$log" 2>&1; then
      runs=$(sed -n 's/^stat::number_of_executed_units: //p' "$log")
      secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
      [ "${secs:-0}" -gt 0 ] || secs=1
      echo "fuzz_$target: $runs inputs in $secs s ($((runs / secs)) a second), no fault"
    else
      echo "fuzz_$target found a fault:"
      tail -n 40 "$log"
      status=1
    fi
  done
fi

exit $status
