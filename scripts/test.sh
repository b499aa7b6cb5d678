#!/usr/bin/env bash
# Builds everything and runs every test: unit tests, end-to-end tests and the acceptance scenarios
# under Wine (64-bit and 32-bit Windows, each on a virtual display), plus checks of the built file
# and the kit. Extra arguments go to ctest (for example -L unit, or -R 'win64\.Layout'); then only
# the prefixes and displays that the selected tests run in are made.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$here/build}
source "$here/scripts/wine-env.sh"
qv_setup_and_build "$build"
qv_setup_root
trap qv_teardown EXIT
if [ $# -gt 0 ]; then
  qv_prefixes_needed "$build" "$@"
else
  QV_PREFIXES="64 32"
fi
if [ -z "$QV_PREFIXES" ]; then
  echo "== the selected tests need no Wine prefix"
fi
for bits in $QV_PREFIXES; do
  echo "== preparing a Wine prefix ($bits-bit Windows) on a virtual display of its own"
  qv_start_display "$bits"
  qv_make_prefix "$bits"
  if [ "$bits" = 64 ]; then
    qv_small_volume 64
  fi
done
echo "== tests"
ctest --test-dir "$build" --output-on-failure -j2 --timeout 300 "$@"
