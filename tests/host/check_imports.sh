#!/usr/bin/env bash
# The executable is a PE32 for i386 and imports only DLLs that Windows always loads from its
# system folder; comctl32 in particular is loaded at run time from the system folder.
set -u
exe=$1
pass=0 fail=0
check() { if eval "$2"; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAILED: $1"; fi; }
dump=$(i686-w64-mingw32-objdump -p "$exe")
check "PE32 i386" "grep -q 'file format pei-i386' <<<\"\$dump\""
check "GUI subsystem" "grep -qE 'Subsystem[[:space:]]+00000002' <<<\"\$dump\""
dlls=$(grep 'DLL Name' <<<"$dump" | awk '{print tolower($3)}')
echo "imports: $(echo $dlls)"
check "imports something" "[ -n \"\$dlls\" ]"
for d in $dlls; do
  check "system DLL $d" "grep -qxE 'kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|ole32.dll|msvcrt.dll' <<<'$d'"
done
check "no static comctl32" "! grep -q comctl32 <<<\"\$dlls\""
echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
