#!/bin/sh
# Installs a build tree into a temporary prefix, then builds and runs a small
# consumer against the installed files twice: once through the CMake package
# (find_package(tavrin-c) -> tavrin::tavrin-c) and once through pkg-config.
#
#   run.sh <build dir> <consumer source dir> <cmake> <c++ compiler> [extra flags]
#
# The extra flags (the sanitizer options of a sanitized build) are used for
# compiling and linking the consumer.
set -eu

build=$1
consumer=$2
cmake=$3
cxx=$4
flags=${5:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/tavrin-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
    cat "$work/install.log"
    echo "install failed" >&2
    exit 1
}

pcfile=$(find "$prefix" -name tavrin-c.pc | head -n 1)
test -n "$pcfile" || { echo "tavrin-c.pc not installed" >&2; exit 1; }
libdir=$(dirname "$(dirname "$pcfile")")
test -f "$prefix/include/tavrin/util/XMLPlatformUtils.hpp" || { echo "headers not installed" >&2; exit 1; }

export LD_LIBRARY_PATH="$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"

# 1. CMake package
"$cmake" -S "$consumer" -B "$work/cmake-build" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
"$cmake" --build "$work/cmake-build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
out=$("$work/cmake-build/consumer")
echo "cmake consumer: $out"

# 2. pkg-config. The .pc file locates its prefix from where it is installed.
export PKG_CONFIG_PATH="$(dirname "$pcfile")"
pcflags=$(pkg-config --cflags --libs tavrin-c)
# shellcheck disable=SC2086
"$cxx" -std=c++17 $flags "$consumer/consumer.cpp" $pcflags -o "$work/consumer-pc"
out=$("$work/consumer-pc")
echo "pkg-config consumer: $out"
