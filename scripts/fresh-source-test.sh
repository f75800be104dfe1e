#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's way from the source on a fresh machine, tried in a fresh
# minimal Debian 12 system (a minbase bookworm chroot, as scripts/package-test.sh
# makes and caches it): the source tree is copied in, then, as root there,
# scripts/install-deps.sh, the README's Install commands (configure, build,
# install into /usr/local) and a run of the installed tool on the installed
# sample; last scripts/package-test.sh itself, inside that system.
#
# Needs root and Debian's mirror; downloads the build dependencies into the
# copy and builds twice, so it takes a quarter of an hour or more. Not part
# of scripts/test.sh nor of CI.
set -euo pipefail
cd "$(dirname "$0")/.."

work="${ZV_FRESH_DIR:-build-fresh}"
cache="${ZV_CHROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zenvale2/bookworm-minbase}"
mirror="${ZV_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
jobs="${ZV_JOBS:-$(nproc)}"

say() { echo "== $*"; }
fail() {
  echo "fresh-source-test.sh: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || fail "run as root (debootstrap and chroot need it)"
scripts/install-deps.sh debootstrap
if [ ! -d "$cache" ]; then
  say "making a minbase Debian 12 system in $cache"
  rm -rf "$cache.tmp"
  mkdir -p "$(dirname "$cache")"
  debootstrap --variant=minbase bookworm "$cache.tmp" "$mirror"
  mv "$cache.tmp" "$cache"
fi

root="$(realpath -m "$work")/system"
unmount_all() {
  # The inner test mounts its own system's /proc below this one's.
  for m in $(grep -o " $root/[^ ]*" /proc/mounts | sort -r); do umount "$m" || true; done
  if mountpoint -q "$root/proc"; then umount "$root/proc"; fi
}
trap unmount_all EXIT
unmount_all
rm -rf "$root"
mkdir -p "$work"
cp -a "$cache" "$root"
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"

say "copying the source tree (the files git knows, as they are now)"
mkdir -p "$root/root/zenvale2"
git ls-files -z --cached --others --exclude-standard |
  (cd "$(git rev-parse --show-toplevel)" && tar --null -T - -cf -) | tar -xf - -C "$root/root/zenvale2"

in_root() {
  chroot "$root" env -i PATH=/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LC_ALL=C.UTF-8 ZV_JOBS="$jobs" sh -c "cd /root/zenvale2 && $1"
}

say "the README's set-up: scripts/install-deps.sh"
in_root "scripts/install-deps.sh"

say "the README's Install commands"
in_root "cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF"
in_root "cmake --build build-release --parallel $jobs"
in_root "cmake --install build-release"
in_root "zenvale2-batch --version && zenvale2 --version && zenvale2 -h >/dev/null"
in_root "zenvale2-batch --sun 35.5 9 20 /usr/local/share/zenvale2/sky-sample.jpg" |
  tee "$work/fresh-table.tsv"
[ "$(wc -l <"$work/fresh-table.tsv")" -eq 2 ] || fail "the table is not a header and one line"

say "scripts/package-test.sh inside the fresh system"
in_root "ZV_JOBS=$jobs scripts/package-test.sh"

say "passed: from the source to the package on a fresh Debian 12 system"
