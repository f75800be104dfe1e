#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds everything for arm64 (aarch64) into build-arm64/ (or
# $ZV_ARM64_BUILD_DIR) and runs the whole test suite under qemu-user.
# Installs Debian's cross compiler, qemu-user and the arm64 multiarch
# development packages first when they are missing ($ZV_JOBS limits the
# compile jobs). Installing arm64 packages may upgrade the matching amd64
# ones to the same version, as multiarch requires.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++-aarch64-linux-gnu qemu-user cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools
  qt6-base-dev:arm64 libgl-dev:arm64
  libjpeg62-turbo-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64 libbenchmark-dev:arm64
  fonts-dejavu-core
  appstream desktop-file-utils man-db
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $sudo dpkg --add-architecture arm64
  fi
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

build_dir="${ZV_ARM64_BUILD_DIR:-build-arm64}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" \
  -DBUILD_TESTING=ON -DZV_BUILD_BENCH=ON "$@"
cmake --build "$build_dir" --parallel "${ZV_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
