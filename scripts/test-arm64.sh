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

scripts/install-deps.sh g++-aarch64-linux-gnu qemu-user \
  qt6-base-dev:arm64 libgl-dev:arm64 libjpeg62-turbo-dev:arm64 libpng-dev:arm64 libtiff-dev:arm64 libraw-dev:arm64 libexiv2-dev:arm64 \
  libgtest-dev:arm64 libgmock-dev:arm64 libbenchmark-dev:arm64

build_dir="${ZV_ARM64_BUILD_DIR:-build-arm64}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" \
  -DBUILD_TESTING=ON -DZV_BUILD_BENCH=ON "$@"
cmake --build "$build_dir" --parallel "${ZV_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
