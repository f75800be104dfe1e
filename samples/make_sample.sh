#!/bin/sh
# SPDX-License-Identifier: MIT
# Rebuilds samples/sky-sample.jpg with the project's own generator. The
# committed sample was made on x86-64, where this gives it again; elsewhere
# the picture may differ in a few pixels, and the committed one stays the
# reference.
#   samples/make_sample.sh [build folder]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target make_sample
"$build/samples/make_sample" "$root/samples/sky-sample.jpg"
