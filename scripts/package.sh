#!/usr/bin/env bash
# Builds the distributable kit: Quorvane-<version>.zip holding Quorvane.exe, the empty plugin32 and
# plugin64 folders and README.txt for vendors and users. Prints the ZIP's path.
# Usage: scripts/package.sh [build folder]   (default: build-kit)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-kit}
[ -n "${QV_SKIP_SETUP:-}" ] || bash "$here/scripts/setup.sh"
# Quiet while all goes well; a failed build shows everything it printed.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! {
  cmake -S "$here" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF &&
    cmake --build "$build" -j2 --target Quorvane -- --no-print-directory &&
    (cd "$build" && cpack -G ZIP)
} >"$log" 2>&1; then
  cat "$log" >&2
  echo "package: the build failed" >&2
  exit 1
fi
ls "$build"/Quorvane-*.zip
