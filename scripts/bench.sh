#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and runs every benchmark; each reports its ratio to a baseline measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
ZV_BUILD_DIR=build-bench scripts/build.sh -DBUILD_TESTING=OFF -DZV_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=Release
for b in build-bench/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b" "$@"
done
