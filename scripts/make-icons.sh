#!/usr/bin/env bash
# Draws the program's icon at every installed size from its scalable picture (ImageMagick).
# Run after changing resources/icons/cimtekercs.svg; the PNG files it makes are kept in git.
set -euo pipefail
cd "$(dirname "$0")/../resources/icons"
for size in 16 32 48 64 128 256; do
  convert -background none -density 300 cimtekercs.svg -resize "${size}x${size}" \
    -define png:exclude-chunks=date,time -strip "PNG32:cimtekercs-$size.png"
done
