#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the batch tool of the x86-64 build (build/ or $ZV_BUILD_DIR) and of the
# arm64 build (build-arm64/ or $ZV_ARM64_BUILD_DIR, under qemu-user) on the
# photographs of a folder with the same settings, and compares their tables
# and every result file byte for byte: first three exposure settings whose
# level needs the 64-bit significand exactly, then ROUNDS random settings.
# Usage: scripts/compare-arm64.sh PHOTO_FOLDER [ROUNDS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: $0 PHOTO_FOLDER [ROUNDS] [SEED]" >&2; exit 2; }
photos=$1
rounds=${2:-20}
RANDOM=${3:-1}
native="${ZV_BUILD_DIR:-build}/tools/batch/zenvale2-batch"
arm="${ZV_ARM64_BUILD_DIR:-build-arm64}/tools/batch/zenvale2-batch"
qemu=$(command -v qemu-aarch64 || command -v qemu-aarch64-static)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

runs=0 same=0 failed=0 files=0 native_time=0 arm_time=0
compare() { # settings...
  local out
  set -- "$@" --jobs 4
  for side in x86 arm; do
    out="$work/$side"
    rm -rf "$out"; mkdir -p "$out/zvl" "$out/sun" "$out/png"
    local start=$(date +%s%N)
    if [ $side = x86 ]; then
      "$native" "$@" --zvl "$out/zvl" --sun-file "$out/sun" --overlay "$out/png" \
        --output "$out/table.tsv" --recursive "$photos" 2>"$out/err" && echo 0 >"$out/status" || echo $? >"$out/status"
      native_time=$((native_time + $(date +%s%N) - start))
    else
      "$qemu" "$arm" "$@" --zvl "$out/zvl" --sun-file "$out/sun" --overlay "$out/png" \
        --output "$out/table.tsv" --recursive "$photos" 2>"$out/err" && echo 0 >"$out/status" || echo $? >"$out/status"
      arm_time=$((arm_time + $(date +%s%N) - start))
    fi
  done
  runs=$((runs + 1))
  [ "$(cat "$work/x86/status")" = 0 ] || { failed=$((failed + 1)); head -3 "$work/x86/err"; }
  files=$((files + $(find "$work/x86" -type f | wc -l)))
  if diff -r "$work/x86" "$work/arm" >/dev/null; then
    same=$((same + 1))
  else
    echo "DIFFERENT with settings: $*"
    diff -r "$work/x86" "$work/arm" | head -20 || true
  fi
}

bar() { echo "$1 $2" | awk '{ printf "%.17g", $1 / $2 }'; }

# Levels where a 113-bit product stays below the integer that the 64-bit one
# rounds onto.
sun=(--sun 46.5 6 21 --decimals 6)
compare --threshold "$(bar 200 1000)" --weights 0 0 "$(bar 85 255)" "${sun[@]}"
compare --threshold "$(bar 400 1000)" --weights 0 0 "$(bar 170 255)" "${sun[@]}"
compare --threshold "$(bar 100 1000)" --weights "$(bar 170 255)" "$(bar 170 255)" "$(bar 170 255)" "${sun[@]}"

for ((i = 0; i < rounds; i++)); do
  compare --threshold "$(bar $((RANDOM % 1001)) 1000)" \
    --weights "$(bar $((RANDOM % 256)) 255)" "$(bar $((RANDOM % 256)) 255)" "$(bar $((RANDOM % 256)) 255)" \
    --reduction $((10 + 5 * (RANDOM % 19))) --center $((RANDOM % 800)) $((RANDOM % 600)) \
    --radius $((20 + RANDOM % 500)) --north $((RANDOM % 720 - 360)).$((RANDOM % 100)) \
    --lens $((RANDOM % 3)) --decimals 6 \
    --sun "$((RANDOM % 170 - 85)).$((RANDOM % 10))" $((1 + RANDOM % 12)) $((1 + RANDOM % 28)) \
    --sun "$((RANDOM % 170 - 85)).$((RANDOM % 10))" $((1 + RANDOM % 12)) $((1 + RANDOM % 28))
done

echo "runs: $runs, identical: $same, runs with a failed photograph: $failed, files compared per side: $files"
echo "time x86-64: $((native_time / 1000000)) ms, arm64 under qemu: $((arm_time / 1000000)) ms"
[ "$same" -eq "$runs" ]
