#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --bindings
scripts/build.sh -DBUILD_TESTING=ON -DZV_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${ZV_BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)"
