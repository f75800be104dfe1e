#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DZV_BUILD_TESTS=OFF -DZV_BUILD_BENCH=OFF
exec "${ZV_BUILD_DIR:-build}/app/zenvale2" "$@"
