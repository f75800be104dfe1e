#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the program's icon, data/icons/org.zenvale2.Zenvale2.svg, into the
# PNG sizes that desktops look for. The PNGs are committed, so building needs
# no SVG renderer; run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || {
  echo "make-icons.sh: rsvg-convert is missing (Debian: librsvg2-bin)" >&2
  exit 1
}
icon=org.zenvale2.Zenvale2
for size in 16 22 24 32 48 64 128 256; do
  dir="data/icons/hicolor/${size}x${size}/apps"
  mkdir -p "$dir"
  rsvg-convert -w "$size" -h "$size" "data/icons/$icon.svg" -o "$dir/$icon.png"
done
