#!/usr/bin/env bash
# Runs a Windows test program under Wine in this test run's throwaway prefix (QV_BITS picks the
# 64-bit or the 32-bit one), as an unprivileged user when started as root: as root Wine lets
# read-only files be overwritten, unlike Windows.
set -eu
root=${QV_TEST_ROOT:?"run the tests through scripts/test.sh"}
bits=${QV_BITS:-64}
export WINEPREFIX="$root/prefix$bits" WINEDEBUG="${WINEDEBUG:--all}" HOME="$root/home"
if [ -f "$root/display" ]; then export DISPLAY=":$(cat "$root/display")"; fi
if [ "$(id -u)" -eq 0 ]; then
  exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env HOME="$HOME" WINEPREFIX="$WINEPREFIX" WINEDEBUG="$WINEDEBUG" DISPLAY="${DISPLAY:-}" \
    QV_BITS="$bits" QV_EXE="${QV_EXE:-}" QV_TEST_ROOT="$root" QV_SHOTS="${QV_SHOTS:-}" QV_EXPECT_ACP="${QV_EXPECT_ACP:-}" \
    LC_ALL="${LC_ALL:-C.UTF-8}" wine "$@"
fi
exec wine "$@"
