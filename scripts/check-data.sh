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

# No network: the metainfo names no address to check.
appstreamcli validate --no-net "$id.metainfo.xml" || fail "appstreamcli validate failed"
grep -q "<release version=\"$version\"" "$id.metainfo.xml" ||
  fail "$id.metainfo.xml has no release $version"

for page in man/zenvale2.1 man/zenvale2-batch.1; do
  warnings=$(LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null) ||
    fail "man failed on $page"
  [ -z "$warnings" ] || fail "$page: $warnings"
  grep -q "^\.TH .* \"Zenvale2 $version\"" "$page" || fail "$page is not for version $version"
done
exit $status
