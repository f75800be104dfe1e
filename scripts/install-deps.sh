#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building, testing and running need,
# only those that are missing, and the extra packages given as arguments
# (name:arch for another architecture's, which is then enabled). Uses sudo
# when not run as root. --bindings first adds what the R and Python
# packages' tests need (R, pytest, pip, pandas), which only the tests use.
set -euo pipefail

binding_packages=()
if [ "${1:-}" = "--bindings" ]; then
  shift
  binding_packages=(
    r-base-core r-cran-processx
    python3-pytest python3-pip python3-setuptools python3-wheel python3-pandas
  )
fi

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libjpeg62-turbo-dev libpng-dev libtiff-dev libraw-dev libexiv2-dev dcraw
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  appstream desktop-file-utils man-db shared-mime-info
  "${binding_packages[@]}"
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# Another installation may hold the package lock for a while; wait for it.
wait_lock=(-o DPkg::Lock::Timeout=600)
for p in "${missing[@]}"; do
  case "$p" in
    *:*) arch=${p##*:}
      dpkg --print-foreign-architectures | grep -qx "$arch" || $sudo dpkg --add-architecture "$arch" ;;
  esac
done
$sudo apt-get "${wait_lock[@]}" update
$sudo apt-get "${wait_lock[@]}" install -y --no-install-recommends "${missing[@]}"
