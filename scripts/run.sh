#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
ZV_TARGET=zenvale2 scripts/build.sh
exec "${ZV_BUILD_DIR:-build}/app/zenvale2" "$@"
