#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the desktop entry, the AppStream metainfo and the manual pages with
# their formats' own tools, and that they carry the project's version
# (argument 1). Any warning fails.
set -euo pipefail
cd "$(dirname "$0")/../data"
version="$1"
id=org.zenvale2.Zenvale2
status=0

fail() {
  echo "check-data.sh: $*" >&2
  status=1
}

out=$(desktop-file-validate "$id.desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$out" ] || fail "$id.desktop: $out"

# No network: the addresses the metainfo names (homepage, screenshot) are not fetched.
appstreamcli validate --no-net "$id.metainfo.xml" || fail "appstreamcli validate failed"
grep -q "<release version=\"$version\"" "$id.metainfo.xml" ||
  fail "$id.metainfo.xml has no release $version"
# The changelog's newest entry is this version, and every version it names has
# its release in the metainfo.
head -1 changelog | grep -q "^zenvale2 ($version) " || fail "changelog does not begin with $version"
for v in $(sed -n 's/^zenvale2 (\([^)]*\)).*/\1/p' changelog); do
  grep -q "<release version=\"$v\"" "$id.metainfo.xml" || fail "$id.metainfo.xml has no release $v"
done
if command -v dpkg-parsechangelog >/dev/null; then
  dpkg-parsechangelog -l changelog >/dev/null || fail "dpkg-parsechangelog refuses changelog"
fi

# File managers offer the window for every file a declared type stands for,
# so each of them must be one it opens (the photographs' extensions, in any
# letter case).
mimedb=/usr/share/mime/packages/freedesktop.org.xml
[ -r "$mimedb" ] || fail "no shared MIME database at $mimedb"
declared=$(sed -n 's/^MimeType=//p' "$id.desktop" | tr ';' '\n'
  sed -n 's:.*<mediatype>\(.*\)</mediatype>.*:\1:p' "$id.metainfo.xml")
for type in $declared; do
  while read -r glob; do
    case "$glob" in
      '*.jpg' | '*.jpeg' | '*.jpe' | '*.bmp' | '*.png' | '*.tif' | '*.tiff' | '*.nef' | '*.cr2' | \
        '*.cr3' | '*.arw' | '*.dng' | '*.pef' | '*.orf' | '*.rw2' | '*.raf' | '') ;;
      *) fail "$type stands for $glob files too, which the window does not open" ;;
    esac
  done < <(awk -v t="$type" '
    index($0, "<mime-type type=\"" t "\"") { on = 1 }
    on && match($0, /<glob pattern="[^"]*"/) { print substr($0, RSTART + 15, RLENGTH - 16) }
    on && /<\/mime-type>/ { on = 0 }' "$mimedb")
done

for page in man/zenvale2.1 man/zenvale2-batch.1; do
  warnings=$(LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null) ||
    fail "man failed on $page"
  [ -z "$warnings" ] || fail "$page: $warnings"
  grep -q "^\.TH .* \"Zenvale2 $version\"" "$page" || fail "$page is not for version $version"
done
exit $status
