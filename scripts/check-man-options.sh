#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every option that a program's --help names is described in its manual page.
# Usage: check-man-options.sh PAGE COMMAND... (COMMAND may begin with the
# cross-compiling emulator).
set -euo pipefail
page="$1"
shift
help=$("$@" --help)
status=0
for option in $(grep -o -- '--[a-z0-9][a-z0-9-]*' <<<"$help" | sort -u); do
  # The page writes each hyphen as \-; a longer option (--sun-file for --sun)
  # does not count.
  pattern="${option//-/\\\\-}(\$|[^a-z0-9\\])"
  grep -qE -- "$pattern" "$page" || {
    echo "check-man-options.sh: $option is in '$* --help' but not in $page" >&2
    status=1
  }
done
exit $status
