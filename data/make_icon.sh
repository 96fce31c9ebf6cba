#!/usr/bin/env bash
# Draws vesk.ico (32x32 and 16x16): the loading bar, a black line half across a white field.
# Run by hand when the icon changes; the build uses the committed file.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert -size 32x32 xc:white -fill black -draw "rectangle 2,14 17,17" -fill none -stroke black \
  -draw "rectangle 0,0 31,31" "$tmp/32.png"
convert -size 16x16 xc:white -fill black -draw "rectangle 1,7 8,8" -fill none -stroke black \
  -draw "rectangle 0,0 15,15" "$tmp/16.png"
convert "$tmp/32.png" "$tmp/16.png" vesk.ico
