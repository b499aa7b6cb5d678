# Shared by the test and demo scripts and by tests/wine-run.sh: a throwaway folder with a 64-bit and
# a 32-bit Wine prefix, a virtual display, and helpers to run Wine there as an unprivileged user
# when we are root. Source it; it defines functions only.

# qv_as_user [exec] [NAME=VALUE...] COMMAND...: the command with the run's home folder, as the
# unprivileged user nobody when we are root (as root Wine lets read-only files be overwritten,
# unlike Windows); with "exec" it replaces the calling shell.
qv_as_user() {
  local how=() user=()
  if [ "${1:-}" = exec ]; then
    how=(exec)
    shift
  fi
  if [ "$(id -u)" -eq 0 ]; then
    user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  "${how[@]}" "${user[@]}" env HOME="$QV_TEST_ROOT/home" "$@"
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

# qv_list_prefix BUILD_DIR: a prefix that serves only to list the test programs' tests, kept in the
# build folder (one per user that runs Wine) and made on first use; sets QV_LIST_PREFIX. Its
# server and Wine's services run detached until the teardown, as in the run's prefixes.
qv_list_prefix() {
  local user=nobody
  [ "$(id -u)" -eq 0 ] || user=$(id -un)
  QV_LIST_PREFIX="$1/tests/list-prefix-$user"
  if [ ! -e "$QV_LIST_PREFIX/made" ]; then
    echo "== preparing a Wine prefix in the build folder for listing the tests (once)" >&2
    rm -rf "$QV_LIST_PREFIX"
    mkdir -p "$QV_LIST_PREFIX"
    [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$QV_LIST_PREFIX"
    qv_as_user WINEPREFIX="$QV_LIST_PREFIX" WINEDEBUG=-all DISPLAY= wineboot -i </dev/null >/dev/null 2>&1
    qv_as_user WINEPREFIX="$QV_LIST_PREFIX" wineserver -k </dev/null >/dev/null 2>&1 || true
    qv_as_user touch "$QV_LIST_PREFIX/made"
  fi
  qv_as_user WINEPREFIX="$QV_LIST_PREFIX" wineserver -p </dev/null >/dev/null 2>&1 || true
  qv_as_user WINEPREFIX="$QV_LIST_PREFIX" WINEDEBUG=-all DISPLAY= wine cmd /c exit </dev/null >/dev/null 2>&1
}

# qv_prefixes_needed BUILD_DIR CTEST_ARGS...: sets QV_PREFIXES to the prefixes ("64", "32") where
# the tests that ctest selects with these arguments run, from the QV_RUN each is registered with.
# The test programs' own tests are listed under Wine only when a program changed since it was last
# listed, and then in the listing prefix, so that a selection makes only the prefixes it runs in.
qv_prefixes_needed() {
  local build=$1 listing
  shift
  if ! listing=$(QV_LIST_NO_WINE=1 ctest --test-dir "$build" --show-only=json-v1 "$@" 2>/dev/null); then
    qv_list_prefix "$build"
    listing=$(QV_LIST_PREFIX="$QV_LIST_PREFIX" ctest --test-dir "$build" --show-only=json-v1 "$@") || return 1
  fi
  QV_PREFIXES=$({ grep -o '"QV_RUN=[0-9]*' <<<"$listing" || true; } | cut -d= -f2 | sort -ru | tr '\n' ' ')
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
  [ -n "${QV_LIST_PREFIX:-}" ] && qv_as_user WINEPREFIX="$QV_LIST_PREFIX" wineserver -k >/dev/null 2>&1
  for pid in ${QV_XVFB_PIDS:-}; do kill "$pid" 2>/dev/null; done
  [ -n "${QV_SMALL_MOUNT:-}" ] && umount "$QV_SMALL_MOUNT"
  [ -n "${QV_KEEP_ROOT:-}" ] || rm -rf "$QV_TEST_ROOT"
  return $status
}

# qv_build BUILD_DIR: quiet while all goes well; a failed build shows everything it printed.
qv_build() {
  local here build=$1 log status=0
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  log=$(mktemp)
  {
    cmake -S "$here" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=ON &&
      cmake --build "$build" -j2 -- --no-print-directory
  } >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$log" >&2
    echo "== the build failed" >&2
  fi
  rm -f "$log"
  return "$status"
}

# The start of every script: what the machine lacks is installed, then the build is brought up to
# date in BUILD_DIR.
qv_setup_and_build() { # qv_setup_and_build BUILD_DIR
  bash "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/setup.sh"
  echo "== build"
  qv_build "$1"
}
