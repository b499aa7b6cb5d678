#!/usr/bin/env bash
# The main job: builds Quorvane and opens it under Wine in a demo prefix where a 32-bit Photoshop,
# a 64-bit Photoshop and a JASC editor are registered, with a sample payload beside the program.
# With a display the dialog is yours to use. Without one the demo runs on a virtual display:
# it presses "Install", shows install.log and what landed in each folder, then starts the program
# again with /x, presses "Un-Install" and shows that everything is gone. Either way it then
# installs and uninstalls again unattended (/quiet, then /quiet /x), as a deployment tool does,
# and shows their exit codes.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$here/build}
source "$here/scripts/wine-env.sh"
qv_setup_and_build "$build"

QV_TEST_ROOT="$here/out/demo"
export QV_TEST_ROOT
rm -rf "$QV_TEST_ROOT"
mkdir -p "$QV_TEST_ROOT/home"
chmod 755 "$here/out" "$QV_TEST_ROOT"
[ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$QV_TEST_ROOT"
QV_KEEP_ROOT=1
trap qv_teardown EXIT

headless=0
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  qv_start_display
  echo "== no display found: using a virtual display (Xvfb $DISPLAY); the demo drives the dialog itself"
fi

echo "== demo prefix (64-bit Windows) in $QV_TEST_ROOT/prefix64"
qv_make_prefix 64
drive_c="$QV_TEST_ROOT/prefix64/drive_c"
kit="$drive_c/QuorvaneKit"
qv_as_user mkdir -p "$kit/plugin32" "$kit/plugin64" "$drive_c/DemoHosts/Photoshop 12/Plug-ins" \
  "$drive_c/DemoHosts/Photoshop 12 (64-bit)/Plug-ins" "$drive_c/DemoHosts/JASC Editor/PlugIns"
qv_as_user cp "$build/Quorvane.exe" "$kit/"
qv_as_user sh -c "printf 'sample 32-bit filter\r\n' >'$kit/plugin32/SampleFilter.8bf';
  printf 'read me\r\n' >'$kit/plugin32/SampleFilter.txt';
  printf 'sample 64-bit filter\r\n' >'$kit/plugin64/SampleFilter64.8bf'"

reg() { qv_wine 64 reg add "$@" /f </dev/null >/dev/null 2>&1; }
reg 'HKLM\Software\Adobe\Photoshop\12.0\PluginPath' /ve /d 'C:\DemoHosts\Photoshop 12\Plug-ins' /reg:32
reg 'HKLM\Software\Adobe\Photoshop\12.0\PluginPath' /ve /d 'C:\DemoHosts\Photoshop 12 (64-bit)\Plug-ins' /reg:64
reg 'HKCU\Software\JASC\Editor 9\FileLocations\PlugIns\0' /v Dir /d 'C:\DemoHosts\JASC Editor\PlugIns' /reg:32
echo "registered: Photoshop 12 (32-bit and 64-bit view), JASC Editor 9; payload: plugin32 (2 files), plugin64 (1 file)"

show_hosts() {
  (cd "$drive_c/DemoHosts" && find . -type f | sort | sed 's|^\./|    C:\\DemoHosts\\|; s|/|\\|g')
}

show_log() {
  if [ -f "$kit/install.log" ]; then echo "install.log:"; sed 's/^/    /' "$kit/install.log"; else echo "install.log: none"; fi
}

show_log_removed() {
  if [ -f "$kit/install.log" ]; then echo "install.log is still there"; else echo "install.log: removed"; fi
}

driver=$(cd "$build/tests" && pwd)/demo_driver.exe

# The same kit without the dialog: no window, the outcome in the exit code.
unattended_part() {
  echo "== unattended install (Quorvane.exe /quiet), started as a deployment tool starts it"
  (cd "$kit" && qv_wine 64 "$driver" 'C:\QuorvaneKit' run ' /quiet')
  show_log
  echo "files in the host folders:"
  show_hosts
  echo "== unattended uninstall (Quorvane.exe /quiet /x)"
  (cd "$kit" && qv_wine 64 "$driver" 'C:\QuorvaneKit' run ' /quiet /x')
  show_log_removed
  local left
  left=$(show_hosts)
  echo "files left in the host folders: ${left:-none}"
  echo "== a refused command line (Quorvane.exe /x /quiet) does nothing"
  (cd "$kit" && qv_wine 64 "$driver" 'C:\QuorvaneKit' run ' /x /quiet')
  if [ -f "$kit/install.log" ]; then echo "install.log: written"; else echo "install.log: none"; fi
}

if [ "$headless" -eq 0 ]; then
  echo "== opening Quorvane (C:\\QuorvaneKit\\Quorvane.exe); close it to end the demo"
  (cd "$kit" && qv_wine 64 Quorvane.exe </dev/null >/dev/null 2>&1) || true
  show_log
  unattended_part
  exit 0
fi

shots="$here/out/demo-shots"
mkdir -p "$shots"
chmod 777 "$shots"
echo "== install mode"
(cd "$kit" && qv_wine 64 "$driver" 'C:\QuorvaneKit' install "Z:${shots//\//\\}\\install.bmp")
show_log
echo "files in the host folders:"
show_hosts
echo "== uninstall mode (/x)"
(cd "$kit" && qv_wine 64 "$driver" 'C:\QuorvaneKit' uninstall "Z:${shots//\//\\}\\uninstall.bmp")
show_log_removed
left=$(show_hosts)
echo "files left in the host folders: ${left:-none (the folders themselves are kept)}"
for s in install uninstall; do
  [ -f "$shots/$s.bmp" ] && /usr/bin/convert "$shots/$s.bmp" "$shots/$s.png" && rm -f "$shots/$s.bmp"
done
echo "screenshots: $shots/install.png, $shots/uninstall.png"
unattended_part
