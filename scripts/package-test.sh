#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package, checks it with lintian, installs it into a fresh
# Debian 12 system (a minbase bookworm chroot) and runs both programs there:
# both with --version and -h, a batch run on the sample photograph whose table
# must equal the build's own, an overlay picture, the installed sample listed
# by find on standard input, and the window offscreen with the sample.
#
# Needs root (debootstrap, chroot, a /proc mount) and Debian's mirror. The
# untouched system is cached in $ZV_CHROOT_CACHE (default
# ~/.cache/zenvale2/bookworm-minbase; about 1.5 minutes to make the first
# time) and copied afresh for every run. Not part of scripts/test.sh: too slow.
#
# --ci (as CI runs it): a machine that cannot run the test (not root, or
# /proc cannot be mounted) or a Debian mirror that cannot be reached ends it
# with status 75, skipped, instead of 1: neither says anything about the
# code. A step that needs the mirror is tried twice; when it still fails it
# is a failure unless the mirror then cannot be reached at all.
set -euo pipefail
cd "$(dirname "$0")/.."

ci=false
if [ "${1:-}" = --ci ]; then
  ci=true
  shift
fi
[ $# -eq 0 ] || {
  echo "usage: scripts/package-test.sh [--ci]" >&2
  exit 2
}

build_dir="${ZV_PACKAGE_BUILD_DIR:-build-package}"
cache="${ZV_CHROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zenvale2/bookworm-minbase}"
mirror="${ZV_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
sample=samples/sky-sample.jpg

say() { echo "== $*"; }
fail() {
  echo "package-test.sh: $*" >&2
  exit 1
}
cannot_run() {
  if $ci; then
    echo "package-test.sh: skipped: $*" >&2
    exit 75
  fi
  fail "$@"
}
mirror_reachable() {
  local release
  release=$(mktemp)
  /usr/lib/apt/apt-helper -o Acquire::Retries=2 download-file \
    "$mirror/dists/bookworm/Release" "$release" >/dev/null 2>&1
  local status=$?
  rm -f "$release"
  return $status
}
# Runs a step that needs the mirror: twice, then a failure is the step's
# own unless the mirror has gone.
with_mirror() {
  "$@" && return 0
  echo "package-test.sh: '$*' failed; once more in 10 seconds" >&2
  sleep 10
  "$@" && return 0
  mirror_reachable || cannot_run "Debian's mirror $mirror cannot be reached ('$*' failed)"
  fail "'$*' failed"
}

# debootstrap and the chroot mount /proc, which a container may forbid.
proc_mountable() {
  local probe
  probe=$(mktemp -d)
  mount -t proc proc "$probe" 2>/dev/null || {
    rmdir "$probe"
    return 1
  }
  umount "$probe"
  rmdir "$probe"
}

[ "$(id -u)" -eq 0 ] || cannot_run "run as root (debootstrap and chroot need it)"
proc_mountable || cannot_run "this machine cannot mount /proc (debootstrap and the chroot need it)"
mirror_reachable || cannot_run "Debian's mirror $mirror cannot be reached"
with_mirror scripts/install-deps.sh
# dpkg-shlibdeps (dpkg-dev) finds the package's dependencies among the
# programs, which cpack tells by file(1); lintian checks the package.
with_mirror scripts/install-deps.sh debootstrap dpkg-dev file lintian

# A package build needs none of the test or benchmark libraries: configuring
# fails should it look for one of them (CMake would warn that the switches went
# unused; that is the point, so the warning is off).
say "building the package in $build_dir"
ZV_BUILD_DIR="$build_dir" scripts/build.sh -DBUILD_TESTING=OFF -DZV_BUILD_BENCH=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON --no-warn-unused-cli
rm -f "$build_dir"/zenvale2_*.deb
(cd "$build_dir" && cpack -G DEB)
debs=("$build_dir"/zenvale2_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single zenvale2 package"
deb="${debs[0]}"
dpkg-deb --field "$deb" Package Version Architecture Depends

say "lintian --pedantic on $(basename "$deb")"
# Every tag counts, the informational ones too; data/lintian-overrides says
# why each that stays is right.
lintian_status=0
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" \
  >"$build_dir/lintian.txt" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$build_dir/lintian.txt" || true
[ $lintian_status -eq 0 ] || fail "lintian found something (status $lintian_status)"

make_system() {
  rm -rf "$cache.tmp"
  debootstrap --variant=minbase bookworm "$cache.tmp" "$mirror"
}
if [ ! -d "$cache" ]; then
  say "making a minbase Debian 12 system in $cache"
  mkdir -p "$(dirname "$cache")"
  with_mirror make_system
  mv "$cache.tmp" "$cache"
fi

root="$(realpath "$build_dir")/fresh-system"
cleanup() {
  if mountpoint -q "$root/proc"; then umount "$root/proc"; fi
}
trap cleanup EXIT
cleanup
mountpoint -q "$root/proc" && fail "$root/proc is still mounted"
rm -rf "$root"
cp -a "$cache" "$root"
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 "$@"; }

say "installing $(basename "$deb") with its dependencies only"
mkdir -p "$root/tmp/package" "$root/tmp/photos"
cp "$deb" "$root/tmp/package/"
cp "$sample" "$root/tmp/photos/"
with_mirror in_root apt-get -o Acquire::Retries=3 update -qq
with_mirror in_root env DEBIAN_FRONTEND=noninteractive apt-get -o Acquire::Retries=3 \
  install -y -qq --no-install-recommends "/tmp/package/$(basename "$deb")" >/dev/null

say "zenvale2 and zenvale2-batch: --version and -h, without a display"
for program in zenvale2 zenvale2-batch; do
  in_root "$program" --version | tee "$build_dir/version.txt"
  grep -qx "$program [0-9][0-9.]*" "$build_dir/version.txt" || fail "unexpected version line"
  in_root "$program" -h | head -1 | grep -q "^Usage: $program" || fail "$program -h gave no usage"
done

say "zenvale2-batch on the sample"
in_root zenvale2-batch --sun 35.5 9 20 --overlay /tmp/photos/out /tmp/photos/sky-sample.jpg |
  tee "$build_dir/fresh-table.tsv"
"$build_dir/tools/batch/zenvale2-batch" --sun 35.5 9 20 "$sample" >"$build_dir/build-table.tsv"
cmp "$build_dir/fresh-table.tsv" "$build_dir/build-table.tsv" ||
  fail "the installed tool's table differs from the build's"
[ "$(wc -l <"$build_dir/fresh-table.tsv")" -eq 2 ] || fail "the table is not a header and one line"
[ -s "$root/tmp/photos/out/sky-sample.png" ] || fail "no overlay picture was written"

say "the installed sample, found by find and read from standard input, as CSV"
in_root sh -c 'find /usr/share/zenvale2 -name "*.jpg" -print0 |
  zenvale2-batch --sun 35.5 9 20 --null --files-from - --format csv' | tee "$build_dir/fresh-table.csv"
tr '\t' , <"$build_dir/build-table.tsv" | cmp - "$build_dir/fresh-table.csv" ||
  fail "the CSV table of the installed sample differs from the build's table"

say "the window, offscreen, with the sample"
# It runs until it is stopped: still running after a few seconds means it
# started, found its platform plugin and fonts, and took the photograph.
set +e
install -d -m 0700 "$root/tmp/runtime"
in_root env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/runtime \
  timeout 8 zenvale2 /tmp/photos/sky-sample.jpg 2>"$build_dir/window-stderr.txt"
status=$?
set -e
cat "$build_dir/window-stderr.txt"
[ $status -eq 124 ] || fail "the window ended with status $status instead of running"

say "passed: the package installs and runs on a fresh Debian 12 system"
