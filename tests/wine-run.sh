#!/usr/bin/env bash
# Runs a Windows test program under Wine in this test run's throwaway prefix, as an unprivileged
# user when started as root: as root Wine lets read-only files be overwritten, unlike Windows.
# QV_RUN picks the prefix: "64" (64-bit Windows, the default), "32" (32-bit Windows), and a
# "-cp932" suffix runs in the double-byte code page 932. QV_EXE names the Quorvane.exe under test.
set -eu
root=${QV_TEST_ROOT:?"run the tests through scripts/test.sh"}
run=${QV_RUN:-64}
bits=${run%%-*}
lc=${LC_ALL:-C.UTF-8} acp=""
case "$run" in *-cp932) lc=ja_JP.UTF-8 acp=932 ;; esac
here=$(cd "$(dirname "$0")" && pwd)
exe=${QV_EXE:-}
if [ -z "$exe" ]; then
  # CTest runs the tests in <build>/tests.
  exe="$(cd .. 2>/dev/null && pwd)/Quorvane.exe"
fi
display=""
# Each prefix may have its own display; otherwise all share one.
for f in "$root/display$bits" "$root/display"; do
  [ -s "$f" ] && { display=":$(tr -d '\n' <"$f")"; break; }
done
set -- env HOME="$root/home" WINEPREFIX="$root/prefix$bits" WINEDEBUG="${WINEDEBUG:--all}" DISPLAY="$display" \
  LC_ALL="$lc" QV_BITS="$bits" QV_EXPECT_ACP="$acp" QV_EXE="$exe" QV_TEST_ROOT="$root" \
  QV_SHOTS="${QV_SHOTS:-}" QV_SOURCE_DIR="$(dirname "$here")" wine "$@"
if [ "$(id -u)" -eq 0 ]; then
  exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
fi
exec "$@"
