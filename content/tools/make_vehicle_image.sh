#!/bin/sh
# Writes a vehicle's catalogue picture, content/halvorn_Data/Resources/UI/VehicleImage/<name>.png: the shared
# silhouette on the dark green ground with the vehicle's name above it (run from the repository root, with the
# name the catalogue entry gives as "vehicleName"). Needs ImageMagick's convert and the DejaVu fonts.
set -e
[ -n "$1" ] || { echo "usage: $0 \"Vehicle Name\"" >&2; exit 2; }
out="content/halvorn_Data/Resources/UI/VehicleImage/$1.png"
/usr/bin/convert -size 256x128 gradient:'rgb(58,74,58)-rgb(28,35,28)' \
    -fill 'rgb(138,154,122)' -draw 'rectangle 90,44 170,61' -draw 'rectangle 170,50 236,56' \
    -draw 'roundrectangle 40,62 216,96 8,8' \
    -fill 'rgb(34,34,34)' -draw 'circle 70,98 70,108' -draw 'circle 128,98 128,108' -draw 'circle 186,98 186,108' \
    -font DejaVu-Sans-Bold -pointsize 20 -fill white -gravity north -annotate +0+8 "$1" \
    -depth 16 -define png:color-type=6 "$out"
echo "$out"
