#!/usr/bin/env bash
# Every C and C++ source of the tree is as the formatter would write it (.clang-format in the
# root). Lists each file that differs, with the formatter's own report; fix with clang-format -i.
set -u
root=$1
cd "$root" || exit 1
command -v clang-format >/dev/null || { echo "FAILED: clang-format is not installed (scripts/setup.sh installs it)"; exit 1; }
mapfile -t files < <(find app discovery folders framework install ui res bench tests \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) | sort)
[ ${#files[@]} -gt 0 ] || { echo "FAILED: no sources found under $root"; exit 1; }
report=$(mktemp)
trap 'rm -f "$report"' EXIT
fail=0
for f in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$f" 2>"$report"; then
    echo "FAILED: $f is not formatted"
    head -20 "$report"
    fail=$((fail + 1))
  fi
done
echo "${#files[@]} files checked, $fail not formatted"
[ $fail -eq 0 ]
