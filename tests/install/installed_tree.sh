#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the program's
# HTTP client module is in its private library directory, and what a desktop
# and a software centre read there: the desktop entry and the metainfo validate,
# the icon is there at every size the entry's theme lookup asks for, the
# manual page renders without a warning, the entry and the metainfo speak
# every shipped language, and the newest release in the metainfo and in the
# Debian changelog is this version.
set -euo pipefail
build=${1:?usage: installed_tree.sh <build dir> <app id> <version>}
app_id=${2:?}
version=${3:?}

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
fail() { echo "FAIL: $*"; status=1; }

[ -x "$prefix/bin/TidewickReporter" ] || fail "no program in bin/"
# The HTTP client module, where the program looks for it relative to bin/.
modules=$(cd "$prefix" && find lib* -path '*/TidewickReporter/tidewick-http.so' -type f 2>/dev/null || true)
[ "$(wc -w <<<"$modules")" = 1 ] || fail "not one HTTP client module in lib/: ${modules:-none}"

desktop="$prefix/share/applications/$app_id.desktop"
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
  fail "desktop-file-validate: $out"
fi
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry names another icon"

metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
# The tree as a whole: the launchable names the desktop entry installed beside it.
out=$(appstreamcli validate-tree --no-net "$prefix" 2>&1) || fail "appstreamcli validate-tree: $out"
# What a desktop's menu and a software centre show, in each language the
# program speaks.
for lang in de es fr; do
  for key in Name GenericName Comment Keywords; do
    grep -q "^$key\[$lang\]=." "$desktop" || fail "the desktop entry has no $key[$lang]"
  done
  for tag in name summary p li; do
    grep -q "<$tag xml:lang=\"$lang\">" "$metainfo" || fail "the metainfo has no $tag in $lang"
  done
done
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1)
[ "$newest" = "<release version=\"$version\"" ] || fail "the newest release is $newest, the program is $version"

for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  if [ ! -f "$icon" ]; then
    fail "no ${size}x${size} icon"
  elif [ "$(identify -format '%m %wx%h' "$icon")" != "PNG ${size}x${size}" ]; then
    fail "$icon is $(identify -format '%m %wx%h' "$icon")"
  fi
done

manpage="$prefix/share/man/man1/TidewickReporter.1.gz"
if [ ! -f "$manpage" ]; then
  fail "no manual page"
else
  warnings=$(MANWIDTH=80 man --warnings -l "$manpage" 2>&1 >/dev/null) || fail "man failed"
  [ -z "$warnings" ] || fail "man warns: $warnings"
  MANWIDTH=80 man -l "$manpage" 2>/dev/null | grep -q "XDG_CONFIG_HOME/TidewickReporter/tw.bin" ||
    fail "the manual page does not say where tw.bin lives"
fi

# The Debian files belong to the package alone.
[ ! -e "$prefix/share/doc" ] || fail "share/doc installed outside the package"
debian="$prefix/debian"
cmake --install "$build" --prefix "$debian" --component debian >/dev/null
doc="$debian/share/doc/tidewick-reporter"
[ -f "$doc/copyright" ] || fail "no copyright file"
entry=$(zcat "$doc/changelog.Debian.gz" | head -n 1)
[[ "$entry" == "tidewick-reporter ($version-"* ]] || fail "the changelog's newest entry is $entry, the program is $version"
exit $status
