#!/bin/sh
# velmora-gallery --screenshots on a machine without a display: it takes
# the offscreen platform itself and writes both pictures.
#   tests/GalleryScreenshotsTest.sh GALLERY
set -eu
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" --screenshots "$out/shots"
for theme in dark light; do
    magic=$(od -An -tx1 -N8 "$out/shots/$theme.png" | tr -d ' ')
    if [ "$magic" != "89504e470d0a1a0a" ]; then
        echo "FAIL: $theme.png is no PNG ($magic)"
        exit 1
    fi
done
echo "GalleryScreenshotsTest: both pictures written"
