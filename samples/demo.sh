#!/bin/sh
# Runs the tavrin tool on the bundled sample documents, showing what a user
# sees: a document that is valid against its DTD, its statistics, and a
# document with deliberate errors, whose diagnostics are shown and which the
# tool must reject.
#
#   sh samples/demo.sh [path/to/tavrin]     (default build/release/tools/tavrin)
set -u
tavrin=${1:-build/release/tools/tavrin}
data=$(dirname "$0")/data

run() {
    echo "\$ tavrin $*"
    "$tavrin" "$@"
}

run check "$data/valid.xml" || exit 1
echo "(exit status 0: valid.xml was accepted)"
echo
run stats "$data/valid.xml" || exit 1
echo
if run check "$data/broken.xml"; then
    echo "broken.xml was accepted, but it has deliberate errors" >&2
    exit 1
else
    echo "(exit status $?: broken.xml was rejected, as it should be)"
fi
