#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Python package from a copy of its source into WORK_DIR with pip
# (no index, no build isolation) and runs its tests on that installation
# against the batch tool TOOL. Exits 77 (skipped) without pytest or pip.
set -eu
tool=$1
work=$2
source_dir=$(cd "$(dirname "$0")" && pwd)

python=""
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c "import setuptools, wheel, pytest" 2>/dev/null &&
    "$candidate" -m pip --version >/dev/null 2>&1; then
    python=$candidate
    break
  fi
done
if [ -z "$python" ]; then
  echo "skipped: no python3 with pytest, pip, setuptools and wheel"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work/source"
cp -R "$source_dir/pyproject.toml" "$source_dir/README.md" "$source_dir/src" "$work/source/"
"$python" -m pip install --quiet --no-index --no-build-isolation --no-deps \
  --target "$work/site" "$work/source"

cd "$work"
PYTHONPATH="$work/site" PYTHONDONTWRITEBYTECODE=1 ZENVALE2_BATCH="$tool" \
  "$python" -m pytest -q -p no:cacheprovider "$source_dir/tests"
