#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ file differs from what clang-format makes of it, naming
# the files and lines. With -i it rewrites the files in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--dry-run -Werror)
case "${1:---check}" in
--check) ;;
-i) mode=(-i) ;;
*)
    echo "usage: scripts/check-format.sh [--check | -i]" >&2
    exit 2
    ;;
esac
command -v clang-format > /dev/null || scripts/install-deps.sh clang-format
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format "${mode[@]}"
