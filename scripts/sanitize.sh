#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer (clang) and runs every test;
# with the argument "thread", with ThreadSanitizer instead (into build-tsan/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
if [ "${1:-}" = thread ]; then
  ZV_BUILD_DIR=build-tsan scripts/build.sh -DZV_TSAN=ON -DBUILD_TESTING=ON
  # halt_on_error: a reported race fails its test rather than only printing.
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan-qt.supp"
  ctest --test-dir build-tsan --output-on-failure --parallel "${ZV_JOBS:-$(nproc)}"
  exit
fi
# With clang, whose undefined-behaviour checks are the wider set.
scripts/install-deps.sh clang libclang-rt-dev
CC=clang CXX=clang++ ZV_BUILD_DIR=build-asan scripts/build.sh -DZV_SANITIZE=ON -DBUILD_TESTING=ON
export ASAN_OPTIONS=detect_leaks=0
ctest --test-dir build-asan --output-on-failure --parallel "${ZV_JOBS:-$(nproc)}"
