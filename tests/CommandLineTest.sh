#!/bin/sh
# --help and --version of both programs, with no display at all: the
# terminal must answer them before it opens anything (an application object
# on xcb without a display would end it with an error instead).
#   tests/CommandLineTest.sh BINDIR VERSION
set -eu
bindir=$1
version=$2
failures=0

# run PROGRAM ARGS...: runs it with neither display nor runtime directory
# and keeps its standard output in $out; fails the test on any other status
# than 0 or on a word on standard error.
run() {
    err=$(mktemp)
    if out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bindir/$@" 2>"$err"); then
        status=0
    else
        status=$?
    fi
    if [ "$status" -ne 0 ] || [ -s "$err" ]; then
        echo "FAIL: $* ended with $status: $(cat "$err")"
        failures=$((failures + 1))
    fi
    rm -f "$err"
}

want_line() {
    what=$1 line=$2
    if ! printf '%s\n' "$out" | grep -Fx -- "$line" >/dev/null; then
        echo "FAIL: $what printed no line '$line', but: $out"
        failures=$((failures + 1))
    fi
}

want_word() {
    what=$1 word=$2
    if ! printf '%s\n' "$out" | grep -F -- "$word" >/dev/null; then
        echo "FAIL: $what lacks '$word': $out"
        failures=$((failures + 1))
    fi
}

for arg in --version -V; do
    run velmora "$arg"
    [ "$out" = "velmora $version" ] || { echo "FAIL: velmora $arg printed '$out'"; failures=$((failures + 1)); }
    run velmora-sim "$arg"
    [ "$out" = "velmora-sim $version" ] || { echo "FAIL: velmora-sim $arg printed '$out'"; failures=$((failures + 1)); }
done
# The first of the two decides; other arguments are no reason to start.
run velmora --auto=1 --version -h
[ "$out" = "velmora $version" ] || { echo "FAIL: velmora --auto=1 --version -h printed '$out'"; failures=$((failures + 1)); }

for arg in --help -h; do
    run velmora "$arg"
    want_line "velmora $arg" "Usage: velmora [--auto]"
    for option in --auto --help --version; do
        want_word "velmora $arg" "$option"
    done
    run velmora-sim "$arg"
    want_line "velmora-sim $arg" "Usage: velmora-sim [OPTION]..."
    for option in --engine-port --counter-port --demo-password-file --version; do
        want_word "velmora-sim $arg" "$option"
    done
done

[ "$failures" -eq 0 ] || exit 1
echo "CommandLineTest: all passed"
