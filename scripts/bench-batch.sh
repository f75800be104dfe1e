#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process benchmark of zenvale2-batch, every ratio against a baseline
# measured in the same run:
# - one job over 20 synthetic 6000 x 4000 JPEGs with one sun day and the cell
#   openness files, at reductions 100 and 50, against a loop of bare
#   libjpeg-turbo decodes of the same files in one process;
# - one job against one job per processor over $ZV_BENCH_PHOTOS (100) such
#   photographs at reduction 100: speed-up per processor, peak memory, and
#   the same table from both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
ZV_BUILD_DIR=build-bench scripts/build.sh -DBUILD_TESTING=OFF -DZV_BUILD_BENCH=ON \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
tool=build-bench/tools/batch/zenvale2-batch
photos=build-bench/bench/batch_photos
count=${ZV_BENCH_PHOTOS:-100}
processors=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "seconds peak_kib" of one command, its output to $work/out.
measure() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out"
  cat "$work/time"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

mkdir "$work/p20"
"$photos" make "$work/p20" 20 6000 4000
read -r bare bare_kib < <(measure "$photos" decode "$work"/p20/*.jpg)
echo "bare decode loop, 20 x 6000x4000: ${bare} s, peak ${bare_kib} KiB"
for reduction in 100 50; do
  rm -rf "$work/zvl"
  read -r s kib < <(measure "$tool" --jobs 1 --reduction "$reduction" --sun 35.5 9 20 \
    --zvl "$work/zvl" "$work/p20")
  echo "batch --jobs 1 at ${reduction} %: ${s} s, peak ${kib} KiB," \
    "ratio to bare decode $(ratio "$s" "$bare")"
done

mkdir "$work/many"
"$photos" make "$work/many" "$count" 6000 4000
read -r one one_kib < <(measure "$tool" --jobs 1 --reduction 100 --sun 35.5 9 20 "$work/many")
cp "$work/out" "$work/one.tsv"
read -r all all_kib < <(measure "$tool" --jobs "$processors" --reduction 100 --sun 35.5 9 20 \
  "$work/many")
cmp -s "$work/out" "$work/one.tsv" || { echo "tables differ between 1 and $processors jobs"; exit 1; }
speedup=$(ratio "$one" "$all")
echo "${count} x 6000x4000 at 100 %: --jobs 1 ${one} s (peak ${one_kib} KiB)," \
  "--jobs ${processors} ${all} s (peak ${all_kib} KiB)"
echo "speed-up ${speedup}, per processor $(ratio "$speedup" "$processors")," \
  "peak memory per job $(ratio "$all_kib" "$processors") KiB against ${one_kib} KiB for one job"
