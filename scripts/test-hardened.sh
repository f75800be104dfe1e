#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds into build-hardened/ (or $ZV_BUILD_DIR) with the compiler and linker
# flags that Debian gives its packages under hardening=+all (dpkg-buildflags)
# and runs every test. Not part of scripts/test.sh: a second full build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh dpkg-dev
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
# CMake takes CXXFLAGS and LDFLAGS from the environment, but not CPPFLAGS
# (where the fortify level is).
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
echo "CXXFLAGS=$CXXFLAGS"
echo "LDFLAGS=$LDFLAGS"
build_dir="${ZV_BUILD_DIR:-build-hardened}"
ZV_BUILD_DIR="$build_dir" scripts/build.sh -DBUILD_TESTING=ON -DZV_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure --parallel "${ZV_TEST_JOBS:-$(nproc)}"
