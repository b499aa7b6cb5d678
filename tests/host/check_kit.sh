#!/usr/bin/env bash
# The distributable ZIP, packed by CPack from the build folder: named with the version, one top
# folder holding Quorvane.exe, the empty plugin32 and plugin64 folders and README.txt with Windows
# line ends.
set -u
build=$1 version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
pass=0 fail=0
check() { if eval "$2"; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAILED: $1"; fi; }
(cd "$build" && cpack -G ZIP -B "$out" >/dev/null) || { echo "FAILED: cpack"; exit 1; }
zip="$out/Quorvane-$version.zip"
check "ZIP named with the version" "[ -f '$zip' ]"
listing=$(unzip -Z1 "$zip" 2>/dev/null | sort)
echo "$listing"
expected=$(printf '%s\n' "Quorvane-$version/Quorvane.exe" "Quorvane-$version/README.txt" \
  "Quorvane-$version/plugin32/" "Quorvane-$version/plugin64/" | sort)
check "exactly the program, the notes and two empty payload folders" "[ \"\$listing\" = \"\$expected\" ]"
unzip -q "$zip" -d "$out/x" 2>/dev/null
check "the packed program is the built one" "cmp -s '$out/x/Quorvane-$version/Quorvane.exe' '$build/Quorvane.exe'"
check "README.txt has Windows line ends" "[ \$(grep -c \$'\\r\$' '$out/x/Quorvane-$version/README.txt') -eq \$(wc -l <'$out/x/Quorvane-$version/README.txt') ]"
echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
