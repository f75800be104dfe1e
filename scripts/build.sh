#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds into build/ (or $ZV_BUILD_DIR); $ZV_TARGET builds one
# target instead of all; $ZV_JOBS limits the compile jobs. Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${ZV_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build_dir" --parallel "${ZV_JOBS:-$(nproc)}" ${ZV_TARGET:+--target "$ZV_TARGET"}
