#!/usr/bin/env bash
# Takes the pictures that the README shows: the end-to-end tests that open each window save a
# picture of it when QV_SHOTS names a folder, under Wine's virtual desktop so that the windows have
# their frames. The pictures become docs/<name>.png. Extra arguments go to ctest.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
convert=/usr/bin/convert # ImageMagick's; another convert on the PATH may be something else
[ -x "$convert" ] || { echo "screenshots: $convert (ImageMagick) is missing" >&2; exit 1; }

shots=$(mktemp -d /tmp/quorvane-shots.XXXXXX)
trap 'rm -rf "$shots"' EXIT
chmod 755 "$shots"
# The tests run as nobody when we are root, and write the pictures themselves.
[ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$shots"
export QV_SHOTS=$shots

tests=(
  'win64\.Layout\.InstallModeOn64BitWindows'
  'win32\.Layout\.InstallModeOn32BitWindows'
  'win64\.Layout\.UninstallModeAndItsTallerList'
  'win64\.Commands/AboutBox\.OpensOverTheDialogAndLeavesItUnchanged/Command16ClosedByOk'
  'win64\.Chooser\.The32BitButtonStartsAtTheProgramFolder'
)
regex=$(IFS='|'; echo "^(${tests[*]})")

status=0
bash "$here/scripts/test.sh" -R "$regex" "$@" || status=$?

mkdir -p "$here/docs"
found=0
for bmp in "$shots"/*.bmp; do
  [ -e "$bmp" ] || continue
  name=$(basename "$bmp" .bmp)
  # No time stamps in the file, so that an unchanged picture gives an unchanged file.
  "$convert" "$bmp" -strip -define png:exclude-chunks=date,time "$here/docs/$name.png"
  echo "docs/$name.png"
  found=$((found + 1))
done
[ "$found" -gt 0 ] || { echo "screenshots: no picture was taken" >&2; status=1; }
exit "$status"
