#!/usr/bin/env bash
# Builds Quorvane and runs every benchmark program in a throwaway 64-bit Wine prefix on a virtual
# display. Each program runs what it compares interleaved, at least 5 times, and prints the median
# with min and max of each figure, and the ratios of the medians measured side by side in that run,
# so that the machine's speed (and Wine's emulation here) cancels out. Nothing is asserted: read
# the figures, compare them between commits.
# Usage: scripts/bench.sh [name ...]   (default: every program in bench/, e.g. discovery_bench)
# QV_BUILD_DIR names the build folder (default: build in this tree).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$here/build}
source "$here/scripts/wine-env.sh"
qv_setup_and_build "$build"
qv_setup_root
trap qv_teardown EXIT
qv_start_display
echo "== preparing a throwaway Wine prefix (64-bit Windows) on display $DISPLAY"
qv_make_prefix 64

status=0
programs=("$build"/bench/*.exe)
[ $# -gt 0 ] && programs=("${@/#/$build/bench/}") && programs=("${programs[@]/%/.exe}")
for program in "${programs[@]}"; do
  echo "== $(basename "$program" .exe)"
  # The test runner gives each program the prefix, the unprivileged user and QV_EXE.
  (cd "$QV_TEST_ROOT" && QV_RUN=64 QV_EXE="$build/Quorvane.exe" bash "$here/tests/wine-run.sh" "$program") \
    || { echo "(exited with $?)"; status=1; }
done
exit $status
