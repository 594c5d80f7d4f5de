#!/bin/sh
# Builds, walks and frees the same 1,000,000-element tree with this
# library's DOM and with the peer libraries, side by side, and prints a
# table. Each program runs in its own process (so its peak RSS is its own);
# the programs take turns, RUNS rounds, and the best time of each column is
# kept (memory figures barely move between rounds).
#
#   bench/run_dom_build.sh [build-dir] [elements] [runs]
#
# The build directory must be configured with -DTAVRIN_BENCH=ON (Release);
# the default is build/domperf-rel below the source tree. To compare with an
# earlier build of this library, point DOM_BUILD_BASELINE at its
# dom_build_tavrin; it runs in the same rounds as "tavrin-base".
set -eu

here=$(cd "$(dirname "$0")" && pwd)
builddir=${1:-$here/../build/domperf-rel}
elements=${2:-1000000}
runs=${3:-5}
bin=$builddir/bench/peers

programs=""
for p in tavrin libxml2 pugixml; do
    if [ -x "$bin/dom_build_$p" ]; then
        programs="$programs $p"
    else
        echo "note: $bin/dom_build_$p not built; skipped" >&2
    fi
done
[ -n "$programs" ] || { echo "no programs found in $bin" >&2; exit 1; }

results=$(mktemp)
trap 'rm -f "$results"' EXIT

baseline=${DOM_BUILD_BASELINE:-}
if [ -n "$baseline" ] && [ ! -x "$baseline" ]; then
    echo "note: DOM_BUILD_BASELINE=$baseline is not a program; skipped" >&2
    baseline=""
fi

round=1
while [ "$round" -le "$runs" ]; do
    if [ -n "$baseline" ]; then
        "$baseline" "$elements" | sed 's/^program=tavrin /program=tavrin-base /' >>"$results"
    fi
    for p in $programs; do
        "$bin/dom_build_$p" "$elements" >>"$results"
    done
    round=$((round + 1))
done

awk -v runs="$runs" '
function field(line, key,   n, i, kv) {
    n = split(line, kv, " ")
    for (i = 1; i <= n; ++i)
        if (index(kv[i], key "=") == 1) return substr(kv[i], length(key) + 2)
    return ""
}
function keepmin(name, key, v) {
    if (!((name, key) in best) || v + 0 < best[name, key] + 0) best[name, key] = v
}
{
    name = field($0, "program")
    if (!(name in seen)) { seen[name] = 1; order[++count] = name }
    elements = field($0, "elements")
    keepmin(name, "build", field($0, "build_ms"))
    keepmin(name, "walk", field($0, "walk_ms"))
    keepmin(name, "free", field($0, "free_ms"))
    keepmin(name, "total", field($0, "total_ms"))
    keepmin(name, "rss", field($0, "rss_peak_kb") - field($0, "rss_base_kb"))
    keepmin(name, "calls", field($0, "build_alloc_calls"))
    keepmin(name, "bytes", field($0, "build_alloc_bytes"))
    check[name] = field($0, "nodes") "/" field($0, "checksum")
}
END {
    printf "%d elements (2 attributes and a text child each), best of %d runs\n\n", elements, runs
    printf "%-11s %9s %9s %9s %9s %10s %9s %12s %10s\n", "program", "build ms", "walk ms", "free ms",
           "total ms", "RSS MiB", "B/elem", "alloc calls", "alloc MiB"
    for (i = 1; i <= count; ++i) {
        n = order[i]
        printf "%-11s %9.1f %9.1f %9.1f %9.1f %10.1f %9.0f %12d %10.1f\n", n, best[n, "build"],
               best[n, "walk"], best[n, "free"], best[n, "total"], best[n, "rss"] / 1024,
               best[n, "rss"] * 1024 / elements, best[n, "calls"], best[n, "bytes"] / 1048576
    }
    printf "\nRSS is the growth of the peak resident set over the process before the build;\n"
    printf "alloc calls and MiB are what reached the allocator while the tree was built.\n"
    for (i = 2; i <= count; ++i)
        if (check[order[i]] != check[order[1]])
            printf "warning: %s walked %s (nodes/checksum), %s walked %s\n", order[i],
                   check[order[i]], order[1], check[order[1]]
}' "$results"
