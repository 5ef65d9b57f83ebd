#!/bin/sh
# Draws ammunition pictures for the battle display's buttons (64 x 64, the case at the bottom, the shell above
# it) into the folder given, e.g. a vehicle bundle's icons/: ap.png (pointed black cap, grey body), apcr.png
# (pointed light core, white ring) and heat.png (flat nose with its fuze probe, black body, red band). Run from
# anywhere; needs ImageMagick's convert.
set -e
dir=${1:?usage: $0 FOLDER}
mkdir -p "$dir"
draw() {
    /usr/bin/convert -size 64x64 xc:none -stroke 'rgb(90,69,20)' -strokewidth 1 \
        -fill 'rgb(184,145,47)' -draw 'rectangle 24,40 40,60' "$@" -depth 16 -define png:color-type=6 "$out"
    echo "$out"
}
out="$dir/ap.png" draw -fill 'rgb(140,146,150)' -draw 'rectangle 24,20 40,40' \
    -fill 'rgb(42,42,42)' -draw 'polygon 32,4 24,20 40,20'
out="$dir/apcr.png" draw -fill 'rgb(140,146,150)' -draw 'rectangle 24,20 40,40' \
    -fill 'rgb(235,235,235)' -draw 'rectangle 24,24 40,28' -fill 'rgb(200,205,210)' -draw 'polygon 32,4 24,20 40,20'
out="$dir/heat.png" draw -fill 'rgb(42,42,42)' -draw 'rectangle 24,26 40,40' \
    -fill 'rgb(200,40,30)' -draw 'rectangle 24,30 40,34' -fill 'rgb(42,42,42)' -draw 'polygon 29,12 35,12 40,26 24,26' \
    -fill 'rgb(200,205,210)' -draw 'rectangle 31,3 33,12'
