#!/usr/bin/env bash
# run.sh in a copy of the repository with no build: without a display it can use, it ends with
# status 1 and says why, before it builds anything. The copy's CMakeLists.txt fails at once if
# a build is started, so a build shows both in the output and as a build folder.
set -euo pipefail
source_dir=$1
work=$(mktemp -d /tmp/vexilon-run-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools"
cp "$source_dir/run.sh" "$work/run.sh"
cp "$source_dir/tools/deps.sh" "$work/tools/deps.sh"
echo 'message(FATAL_ERROR "run.sh started a build")' > "$work/CMakeLists.txt"

failed=0
# check NAME EXPECTED-MESSAGE ENV-ARGUMENTS...
check() {
  local name=$1 expected=$2
  shift 2
  local out status
  set +e
  out=$(env "$@" "$work/run.sh" 2>&1 </dev/null)
  status=$?
  set -e
  if [ "$status" -ne 1 ]; then
    echo "$name: status $status, expected 1"
    failed=1
  fi
  if ! grep -qF "$expected" <<<"$out"; then
    echo "$name: the output lacks \"$expected\":"
    echo "$out"
    failed=1
  fi
  if [ -e "$work/build" ] || grep -qF "started a build" <<<"$out"; then
    echo "$name: a build was started"
    failed=1
  fi
  rm -rf "$work/build"
}

check NoDisplay "there is no X display (DISPLAY is not set)" -u DISPLAY
check DisplayThatCannotBeOpened "the X display \":8191\" cannot be opened" DISPLAY=:8191
[ "$failed" -eq 0 ] && echo "run.sh ends before building in both cases"
exit "$failed"
