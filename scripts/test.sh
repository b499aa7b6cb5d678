#!/usr/bin/env bash
# Builds everything and runs every test: unit tests, end-to-end tests and the acceptance scenarios
# under Wine (64-bit and 32-bit Windows, each on a virtual display), plus checks of the built file
# and the kit. Extra arguments go to ctest (for example -L unit, or -R 'win64\.Layout').
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$here/build}
source "$here/scripts/wine-env.sh"
qv_setup_and_build "$build"
qv_setup_root
trap qv_teardown EXIT
echo "== preparing Wine prefixes (64-bit and 32-bit Windows), each on a virtual display of its own"
qv_start_display 64
qv_make_prefix 64
qv_small_volume 64
qv_start_display 32
qv_make_prefix 32
echo "== tests"
ctest --test-dir "$build" --output-on-failure -j2 --timeout 300 "$@"
