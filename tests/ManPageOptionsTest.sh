#!/bin/sh
# A man page describes every option its program lists in --help, so a new
# option cannot land without its page.
#   tests/ManPageOptionsTest.sh PROGRAM PAGE      (PAGE plain or gzipped)
set -eu
program=$1
page=$2
text=$(zcat -f "$page" | sed 's/\\-/-/g')
missing=""
for option in $(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    printf '%s\n' "$text" | grep -q -- "$option" || missing="$missing $option"
done
if [ -n "$missing" ]; then
    echo "FAIL: $page does not describe:$missing"
    exit 1
fi
echo "ManPageOptionsTest: $page describes every option of $(basename "$program") --help"
