#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build in folder 1 into a scratch prefix and checks that both
# programs and every file of the desktop integration and documentation are there.
set -euo pipefail
build_dir="$1"
prefix="$build_dir/install-check"
rm -rf "$prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

id=org.zenvale2.Zenvale2
expected=(
  bin/zenvale2
  bin/zenvale2-batch
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/zenvale2.1.gz
  share/man/man1/zenvale2-batch.1.gz
  share/doc/zenvale2/README.md
  share/doc/zenvale2/copyright
  share/doc/zenvale2/changelog.gz
  share/zenvale2/sky-sample.jpg
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done

status=0
for f in "${expected[@]}"; do
  [ -f "$prefix/$f" ] || { echo "check-install.sh: $f was not installed" >&2; status=1; }
done
for page in zenvale2.1 zenvale2-batch.1; do
  cmp -s <(gzip -dc "$prefix/share/man/man1/$page.gz") "$(dirname "$0")/../data/man/$page" ||
    { echo "check-install.sh: $page.gz is not the page in data/man" >&2; status=1; }
done
[ -x "$prefix/bin/zenvale2" ] && [ -x "$prefix/bin/zenvale2-batch" ] ||
  { echo "check-install.sh: a program is not executable" >&2; status=1; }
# Nothing else: no test programs, libraries or headers.
extra=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort |
  comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[ -z "$extra" ] || { echo "check-install.sh: installed beyond the list: $extra" >&2; status=1; }
rm -rf "$prefix"
exit $status
