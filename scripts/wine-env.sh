# Shared by the test and demo scripts: a throwaway folder with a 64-bit and a 32-bit Wine prefix,
# a virtual display, and helpers to run Wine there as an unprivileged user when we are root.
# Source it; it defines functions only.

qv_as_user() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$QV_TEST_ROOT/home" "$@"
  else
    env HOME="$QV_TEST_ROOT/home" "$@"
  fi
}

qv_wine() { # qv_wine BITS program args...
  local bits=$1; shift
  qv_as_user WINEPREFIX="$QV_TEST_ROOT/prefix$bits" WINEDEBUG=-all DISPLAY="$DISPLAY" wine "$@"
}

# qv_start_display [BITS]: a virtual display of its own, for the prefix of that many bits when
# given (so that the 64-bit and 32-bit end-to-end tests can run side by side), else for everything.
qv_start_display() {
  local fd_file="$QV_TEST_ROOT/display${1:-}"
  Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$fd_file" >/dev/null 2>&1 &
  QV_XVFB_PIDS="${QV_XVFB_PIDS:-} $!"
  for _ in $(seq 1 100); do
    [ -s "$fd_file" ] && break
    sleep 0.1
  done
  [ -s "$fd_file" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(tr -d '\n' <"$fd_file")"
}

qv_make_prefix() { # qv_make_prefix BITS
  local bits=$1 arch=win64
  [ "$bits" = 32 ] && arch=win32
  qv_as_user WINEARCH=$arch WINEPREFIX="$QV_TEST_ROOT/prefix$bits" WINEDEBUG=-all DISPLAY="$DISPLAY" \
    wineboot -i </dev/null >/dev/null 2>&1
  # Wine does not load the fonts of its own data folder here, only the prefix's Fonts folder; without
  # Marlett the caption buttons show letters instead of their glyphs (the close box an "r"). The
  # faces of the text stay as they are, so that control sizes do not change under the tests.
  local marlett=/usr/share/wine/fonts/marlett.ttf
  if [ -f "$marlett" ]; then
    qv_as_user cp "$marlett" "$QV_TEST_ROOT/prefix$bits/drive_c/windows/Fonts/" </dev/null >/dev/null 2>&1 || true
  fi
  # The prefix's virtual desktop gives windows a frame and a title bar for screenshots.
  qv_wine "$bits" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f </dev/null >/dev/null 2>&1
  qv_wine "$bits" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >/dev/null 2>&1
  # One server per prefix for the whole run, detached from our output. The server that the
  # commands above started ends a few seconds after its last client, and while it lives a new one
  # would just give way to it; so stop it and start one that stays. Otherwise every test program
  # starts the server and Wine's services anew, which costs seconds each.
  qv_as_user WINEPREFIX="$QV_TEST_ROOT/prefix$bits" wineserver -k </dev/null >/dev/null 2>&1 || true
  qv_as_user WINEPREFIX="$QV_TEST_ROOT/prefix$bits" wineserver -p </dev/null >/dev/null 2>&1 || true
  qv_wine "$bits" cmd /c exit </dev/null >/dev/null 2>&1
}

# qv_small_volume BITS: a 256 KB file system that fills up quickly, as drive S: of that prefix, for
# the tests of a log on a full disk; they find it through QV_SMALL_VOLUME. Mounting needs root;
# without it the variable stays unset.
qv_small_volume() {
  local bits=$1 mount="$QV_TEST_ROOT/smallvol"
  [ "$(id -u)" -eq 0 ] || return 0
  mkdir -p "$mount"
  mount -t tmpfs -o size=256k,uid=nobody,gid=nogroup,mode=0755 quorvane-small "$mount" || return 0
  QV_SMALL_MOUNT="$mount"
  qv_as_user ln -sfn "$mount" "$QV_TEST_ROOT/prefix$bits/dosdevices/s:"
  export QV_SMALL_VOLUME='S:'
}

qv_setup_root() {
  QV_TEST_ROOT=$(mktemp -d /tmp/quorvane.XXXXXX)
  export QV_TEST_ROOT
  chmod 755 "$QV_TEST_ROOT"
  mkdir -p "$QV_TEST_ROOT/home"
  [ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$QV_TEST_ROOT"
  return 0
}

# Runs as the EXIT trap: whatever it meets, the script ends with the status it had before.
qv_teardown() {
  local status=$?
  set +e
  for bits in 64 32; do
    [ -d "$QV_TEST_ROOT/prefix$bits" ] && qv_as_user WINEPREFIX="$QV_TEST_ROOT/prefix$bits" wineserver -k >/dev/null 2>&1
  done
  for pid in ${QV_XVFB_PIDS:-}; do kill "$pid" 2>/dev/null; done
  [ -n "${QV_SMALL_MOUNT:-}" ] && umount "$QV_SMALL_MOUNT"
  [ -n "${QV_KEEP_ROOT:-}" ] || rm -rf "$QV_TEST_ROOT"
  return $status
}

qv_build() { # qv_build BUILD_DIR
  local here build=$1
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  cmake -S "$here" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=ON >/dev/null
  cmake --build "$build" -j2 -- --no-print-directory >/dev/null
}

# The start of every script: what the machine lacks is installed, then the build is brought up to
# date in BUILD_DIR.
qv_setup_and_build() { # qv_setup_and_build BUILD_DIR
  bash "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/setup.sh"
  echo "== build"
  qv_build "$1"
}
