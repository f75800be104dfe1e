#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the R package into WORK_DIR and runs R CMD check on it (without the
# PDF manual, which needs LaTeX), its tests against the batch tool TOOL and
# the sample photograph SAMPLE. Fails on any error or warning; exits 77
# (skipped) without R or the processx package.
set -eu
tool=$1
work=$2
sample=$3
source_dir=$(cd "$(dirname "$0")" && pwd)

if ! command -v R >/dev/null 2>&1 || ! Rscript -e 'library(processx)' >/dev/null 2>&1; then
  echo "skipped: no R with the processx package"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work"
cd "$work"
R CMD build --no-manual "$source_dir"
export ZENVALE2_BATCH="$tool" ZENVALE2_SAMPLE="$sample"
# Checks that need the network are no part of a test run: the dependency
# check looks at an empty local repository instead of CRAN's.
mkdir -p repository/src/contrib
: >repository/src/contrib/PACKAGES
echo "options(repos = c(CRAN = 'file://$work/repository'))" >profile.R
export R_PROFILE_USER="$work/profile.R"
export _R_CHECK_FUTURE_FILE_TIMESTAMPS_=FALSE _R_CHECK_CRAN_INCOMING_=FALSE
status=0
R CMD check --no-manual zenvale2_*.tar.gz || status=$?
log=zenvale2.Rcheck/00check.log
if [ "$status" -ne 0 ] || grep -q "WARNING" "$log"; then
  cat zenvale2.Rcheck/tests/*.Rout.fail 2>/dev/null || true
  echo "R CMD check: errors or warnings (see $work/$log)"
  exit 1
fi
