#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process benchmark of zenvale2-batch at the settings users give it:
# the web on the photographs' image circle (centre 3000 2000, radius 1950 on
# synthetic 6000 x 4000 JPEGs, reduction 100). Every ratio is taken against
# a baseline measured in the same run, each pair run in turn
# $ZV_BENCH_REPEAT (3) times and the median reported:
# - one job over 20 photographs with one sun day and the cell openness files,
#   against a loop of bare libjpeg-turbo decodes of the same files in one
#   process; the same with the canopy analysis and Otsu's threshold after the
#   gamma back-correction; and once with the default web, a small circle in
#   a corner of the photograph;
# - $ZV_BENCH_JOBS (4, 8 and the processors) jobs over $ZV_BENCH_PHOTOS (32)
#   photographs: the speed-up over one job against that of as many djpeg
#   processes over the same files, the four runs (one job, one djpeg, the
#   jobs, as many djpegs) made in turn for each repeat, and the same table
#   from every run; the peak memory of one job.
# Wall times come from the shell's microsecond clock: /usr/bin/time rounds
# to 10 ms, a fifth of the gap the scaling limit looks at.
# Each line gives its limit and says OVER when the figure exceeds it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh libjpeg-turbo-progs
ZV_BUILD_DIR=build-bench scripts/build.sh -DBUILD_TESTING=OFF -DZV_BUILD_BENCH=ON \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
tool=${ZV_BENCH_TOOL:-build-bench/tools/batch/zenvale2-batch}
photos=build-bench/bench/batch_photos
repeat=${ZV_BENCH_REPEAT:-3}
count=${ZV_BENCH_PHOTOS:-32}
processors=$(nproc)
job_counts=${ZV_BENCH_JOBS:-"4 8 $processors"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

web=(--center 3000 2000 --radius 1950)
day=(--sun 45 6 21)
canopy=(--canopy --rings 0 70 7 --segments 8 --threshold otsu --gamma 2.2 --weights 0 0 1)

# Prints "seconds peak_kib" of one command, its output to $work/out.
measure() {
  local start=$EPOCHREALTIME kib
  /usr/bin/time -f "%M" -o "$work/time" "$@" >"$work/out"
  local end=$EPOCHREALTIME
  kib=$(cat "$work/time")
  awk -v a="$start" -v b="$end" -v k="$kib" 'BEGIN { printf "%.3f %s\n", b - a, k }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# "ok" or "OVER" for a figure against its limit (at most).
verdict() { awk -v a="$1" -v l="$2" 'BEGIN { print (a <= l ? "ok" : "OVER") }'; }
# "ok" or "OVER" for a figure against its floor (at least).
verdict_least() { awk -v a="$1" -v l="$2" 'BEGIN { print (a >= l ? "ok" : "OVER") }'; }

mkdir "$work/p20"
"$photos" make "$work/p20" 20 6000 4000

# One job against the bare decode loop, each pair in turn.
one_job() {
  local name=$1 limit=$2
  shift 2
  local ratios=() s kib bare bare_kib
  for ((i = 0; i < repeat; i++)); do
    read -r bare bare_kib < <(measure "$photos" decode "$work"/p20/*.jpg)
    rm -rf "$work/zvl"
    read -r s kib < <(measure "$tool" --jobs 1 --reduction 100 "$@" --zvl "$work/zvl" "$work/p20")
    ratios+=("$(ratio "$s" "$bare")")
  done
  local r
  r=$(median "${ratios[@]}")
  echo "--jobs 1, 20 x 6000x4000, $name: ${s} s, peak ${kib} KiB; bare decode ${bare} s;" \
    "ratio $r (runs: ${ratios[*]}) (limit $limit): $(verdict "$r" "$limit")"
}
one_job "web on the image circle" 1.2 "${web[@]}" "${day[@]}"
one_job "web on the image circle, canopy, Otsu, gamma 2.2" 1.4 "${web[@]}" "${day[@]}" \
  "${canopy[@]}"
one_job "default web" 1.2 "${day[@]}"

# Peak memory of one job at 24 MP, everything on.
rm -rf "$work/zvl"
read -r s kib < <(measure "$tool" --jobs 1 --reduction 100 "${web[@]}" "${day[@]}" "${canopy[@]}" \
  --zvl "$work/zvl" "$work/p20")
echo "peak memory of one job: ${kib} KiB (limit 220160): $(verdict "$kib" 220160)"

mkdir "$work/many"
"$photos" make "$work/many" "$count" 6000 4000
printf '%s\n' "$work"/many/*.jpg >"$work/list"
djpegs() { measure xargs -a "$work/list" -P "$1" -n 1 djpeg -outfile /dev/null; }
ours() { measure "$tool" --jobs "$1" --reduction 100 "${web[@]}" "${day[@]}" "$work/many"; }
# Every run's table against that of the first run of one job.
same_table() {
  [ -e "$work/one.tsv" ] || cp "$work/out" "$work/one.tsv"
  cmp -s "$work/out" "$work/one.tsv" || { echo "tables differ between 1 and $1 jobs"; exit 1; }
}
for jobs in $job_counts; do
  # Each repeat measures its own baselines, so that a drift of the
  # machine's speed moves both sides of its ratio alike.
  shares=()
  for ((i = 0; i < repeat; i++)); do
    read -r one _ < <(ours 1)
    same_table 1
    read -r djpeg_one _ < <(djpegs 1)
    read -r all all_kib < <(ours "$jobs")
    same_table "$jobs"
    read -r djpeg_all _ < <(djpegs "$jobs")
    speedup=$(ratio "$one" "$all")
    ceiling=$(ratio "$djpeg_one" "$djpeg_all")
    shares+=("$(ratio "$speedup" "$ceiling")")
  done
  share=$(median "${shares[@]}")
  echo "${count} x 6000x4000, --jobs ${jobs}: ${all} s (1 job ${one} s), speed-up ${speedup};" \
    "djpeg x ${jobs}: ${djpeg_all} s (1: ${djpeg_one} s), speed-up ${ceiling};" \
    "ratio ${share} (runs: ${shares[*]}) (at least 0.9): $(verdict_least "$share" 0.9);" \
    "peak memory per job $(ratio "$all_kib" "$jobs") KiB"
done
