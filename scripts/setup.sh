#!/usr/bin/env bash
# Installs the cross toolchain, Wine, a virtual display and the test tools on Debian 12, and makes
# sure 32-bit Linux programs (Wine's 32-bit loader) can run. Safe to run again: it only does what is
# missing.
set -euo pipefail

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

pkg_installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

need=()
for p in wine wine32:i386 wine64 g++-mingw-w64-i686 xvfb cmake googletest fonts-wine imagemagick \
         x11-apps zip python3 locales clang-format; do
  pkg_installed "$p" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

# Double-byte tests run Wine in code page 932, which it takes from LC_ALL=ja_JP.UTF-8; the Unix
# side needs that locale too, or file names with non-ASCII characters cannot be created.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  $SUDO localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi

# The first configured package source of the suite (one-line .list files and deb822 .sources
# files), as "URI<tab>key file"; nothing when the machine has none. The backports come from the
# mirror that the machine already uses for its own release.
debian_source() { # debian_source SUITE
  local suite=$1 file found=""
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    found=$(awk -v suite="$suite" '
      $1 == "deb" {
        i = 2; key = ""
        if ($i ~ /^\[/) {
          for (; i <= NF; i++) {
            option = $i; gsub(/[][]/, "", option)
            if (option ~ /^signed-by=/) key = substr(option, 11)
            if ($i ~ /\]$/) break
          }
          i++
        }
        if ($(i + 1) == suite) { print $i "\t" key; exit }
      }' "$file")
    [ -n "$found" ] && { echo "$found"; return; }
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    found=$(awk -v suite="$suite" '
      BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; uris = ""; suites = ""; key = ""; enabled = "yes"
        for (n = 1; n <= NF; n++) {
          if ($n ~ /^[ \t]*#/ || index($n, ":") == 0) continue
          name = tolower(substr($n, 1, index($n, ":") - 1))
          value = substr($n, index($n, ":") + 1)
          gsub(/^[ \t]+|[ \t]+$/, "", value)
          if (name == "types") types = value
          else if (name == "uris") uris = value
          else if (name == "suites") suites = value
          else if (name == "signed-by") key = value
          else if (name == "enabled") enabled = tolower(value)
        }
        if (enabled == "no" || (" " types " ") !~ / deb /) next
        split(suites, listed, /[ \t]+/)
        for (s in listed)
          if (listed[s] == suite) { split(uris, uri, /[ \t]+/); print uri[1] "\t" key; exit }
      }' "$file")
    [ -n "$found" ] && { echo "$found"; return; }
  done
  return 0
}

# Some virtual machines boot with the kernel's 32-bit compatibility turned off: a 32-bit ELF then
# fails with "Exec format error", and so does Wine's 32-bit loader. There we run 32-bit programs
# through qemu's user-mode emulator. Debian 12's qemu 7.2 ignores MAP_FIXED_NOREPLACE, which makes
# every Wine start take about a minute; the backported qemu honours it and starts Wine in 0.3 s.
if ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  if ! qemu-i386-static --version 2>/dev/null | grep -qE 'version ([89]|[1-9][0-9])\.'; then
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    if [ ! -f /etc/apt/sources.list.d/quorvane-backports.sources ] && [ -z "$(debian_source "$codename-backports")" ]; then
      source=$(debian_source "$codename")
      if [ -z "$source" ]; then
        echo "setup: no package source for Debian $codename in /etc/apt/sources.list or /etc/apt/sources.list.d;" \
          "add one, then run this again" >&2
        exit 1
      fi
      uri=${source%%$'\t'*} key=${source#*$'\t'}
      {
        printf 'Types: deb\nURIs: %s\nSuites: %s-backports\nComponents: main\n' "$uri" "$codename"
        if [ -n "$key" ]; then printf 'Signed-By: %s\n' "$key"; fi
      } | $SUDO tee /etc/apt/sources.list.d/quorvane-backports.sources >/dev/null
    fi
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends -t "$codename-backports" qemu-user-static >/dev/null
  fi
  fmt=/proc/sys/fs/binfmt_misc
  [ -e $fmt/register ] || $SUDO mount -t binfmt_misc binfmt_misc $fmt
  # Registered with F so the interpreter is opened now; drop an older entry that may point at a
  # replaced binary.
  [ -e $fmt/qemu-i386 ] && echo -1 | $SUDO tee $fmt/qemu-i386 >/dev/null
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
    | $SUDO tee $fmt/register >/dev/null
  /lib/ld-linux.so.2 --version >/dev/null 2>&1 || { echo "setup: cannot run 32-bit programs" >&2; exit 1; }
fi
