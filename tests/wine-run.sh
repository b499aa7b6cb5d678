#!/usr/bin/env bash
# Runs a Windows test program under Wine in this test run's throwaway prefix, as the unprivileged
# user when started as root (see qv_as_user in scripts/wine-env.sh). QV_RUN picks the prefix: "64"
# (64-bit Windows, the default), "32" (32-bit Windows), and a "-cp932" suffix runs in the
# double-byte code page 932. QV_EXE names the Quorvane.exe under test.
# A program asked only to list its tests (--gtest_list_tests, as CTest asks before a run) runs in
# QV_LIST_PREFIX instead when that is set; with QV_LIST_NO_WINE set it fails at once, so that a
# listing shows whether it can do without Wine.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/wine-env.sh"
root=${QV_TEST_ROOT:?"run the tests through scripts/test.sh"}

for arg in "$@"; do
  case "$arg" in
    --gtest_list_tests)
      [ -z "${QV_LIST_NO_WINE:-}" ] || { echo "wine-run.sh: listing the tests needs Wine" >&2; exit 1; }
      if [ -n "${QV_LIST_PREFIX:-}" ]; then
        qv_as_user exec WINEPREFIX="$QV_LIST_PREFIX" WINEDEBUG=-all DISPLAY= wine "$@"
      fi
      ;;
  esac
done

run=${QV_RUN:-64}
bits=${run%%-*}
lc=${LC_ALL:-C.UTF-8} acp=""
case "$run" in *-cp932) lc=ja_JP.UTF-8 acp=932 ;; esac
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
qv_as_user exec WINEPREFIX="$root/prefix$bits" WINEDEBUG="${WINEDEBUG:--all}" DISPLAY="$display" \
  LC_ALL="$lc" QV_BITS="$bits" QV_EXPECT_ACP="$acp" QV_EXE="$exe" QV_TEST_ROOT="$root" \
  QV_SHOTS="${QV_SHOTS:-}" QV_SOURCE_DIR="$(dirname "$here")" wine "$@"
