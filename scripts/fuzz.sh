#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer harnesses with clang into build-fuzz/ and runs each for
# $1 seconds (default 600), all at once. Seeds come from fuzz/seeds/NAME (made
# here from the test corpus generator); what a harness finds is kept in
# build-fuzz/findings/NAME, its log in build-fuzz/NAME.log.
# Usage: scripts/fuzz.sh [SECONDS] [HARNESS...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(JpegReaderFuzz BmpReaderFuzz PngReaderFuzz TiffReaderFuzz RawReaderFuzz
  SettingsLineFuzz AnalysesFuzz)

scripts/install-deps.sh
if ! command -v clang++ >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y --no-install-recommends clang libclang-rt-dev
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZV_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz --parallel "${ZV_JOBS:-$(nproc)}" \
  --target make_broken_corpus "${harnesses[@]}" >/dev/null

# Seeds: the broken-input corpus of the tests, sorted by the reader it aims
# at; the analyses start from nothing, any bytes being an analysis.
seeds=build-fuzz/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{JpegReaderFuzz,BmpReaderFuzz,PngReaderFuzz,TiffReaderFuzz,RawReaderFuzz,SettingsLineFuzz,AnalysesFuzz}
rm -rf build-fuzz/corpus-source
build-fuzz/fuzz/make_broken_corpus build-fuzz/corpus-source
n=0
while IFS= read -r -d '' f; do
  n=$((n + 1))
  case "$f" in
    *.jpg) cp "$f" "$seeds/JpegReaderFuzz/$n" ;;
    *.bmp) cp "$f" "$seeds/BmpReaderFuzz/$n" ;;
    *.png) cp "$f" "$seeds/PngReaderFuzz/$n" ;;
    *.tif) cp "$f" "$seeds/TiffReaderFuzz/$n" ;;
    *.dng | *.nef) cp "$f" "$seeds/RawReaderFuzz/$n" ;;
    */zvl.ini) cp "$f" "$seeds/SettingsLineFuzz/$n" ;;
  esac
done < <(find build-fuzz/corpus-source -type f -print0)

pids=()
for h in "${harnesses[@]}"; do
  mkdir -p "build-fuzz/work/$h" "build-fuzz/findings/$h"
  (
    cd "build-fuzz/findings/$h"
    ASAN_OPTIONS=detect_leaks=1 "../../fuzz/$h" -max_total_time="$seconds" -max_len=4096 \
      -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      "../../work/$h" "../../seeds/$h" >"../../$h.log" 2>&1
  ) &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
for h in "${harnesses[@]}"; do
  echo "== $h: $(grep -E '^stat::number_of_executed_units' "build-fuzz/$h.log" | awk '{print $2}') runs," \
    "$(find "build-fuzz/findings/$h" -type f | wc -l) findings"
done
exit $status
