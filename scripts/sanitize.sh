#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
ZV_BUILD_DIR=build-asan scripts/build.sh -DZV_SANITIZE=ON -DBUILD_TESTING=ON
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)"
