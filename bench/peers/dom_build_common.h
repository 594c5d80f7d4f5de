/* Shared timing, memory and reporting helpers of the tree-building
 * programs. Plain C so that the C and the C++ programs use the same code.
 *
 * Every program builds the same tree: a root holding rows of 1,000 items,
 * each item carrying the attributes id="i" and class="c" and the text child
 * "some text". It then walks the tree (counting nodes and attributes and
 * reading every name and value), and frees it. One line of "key=value"
 * fields goes to standard output; bench/run_dom_build.sh reads them. */
#ifndef TAVRIN_BENCH_DOM_BUILD_COMMON_H
#define TAVRIN_BENCH_DOM_BUILD_COMMON_H

#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#define DOM_BUILD_FANOUT 1000

static inline double dom_build_now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1000.0 + (double)ts.tv_nsec / 1.0e6;
}

/* Peak resident set of the process so far, in KiB. */
static inline long dom_build_max_rss_kb(void) {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

static inline long dom_build_elements(int argc, char** argv) {
    long n = 1000000;
    if (argc > 1) n = strtol(argv[1], NULL, 10);
    if (n < DOM_BUILD_FANOUT) n = DOM_BUILD_FANOUT;
    return n - n % DOM_BUILD_FANOUT;
}

/* Allocator calls and bytes requested while the tree was built. */
struct dom_build_counts {
    unsigned long calls;
    unsigned long bytes;
};

static inline void dom_build_report(const char* program, long elements, double build_ms,
                                    double walk_ms, double free_ms, long rss_base_kb,
                                    long rss_peak_kb, struct dom_build_counts build_allocs,
                                    unsigned long nodes, unsigned long checksum) {
    double per_element = (double)(rss_peak_kb - rss_base_kb) * 1024.0 / (double)elements;
    printf("program=%s elements=%ld build_ms=%.1f walk_ms=%.1f free_ms=%.1f total_ms=%.1f "
           "rss_base_kb=%ld rss_peak_kb=%ld rss_bytes_per_element=%.0f "
           "build_alloc_calls=%lu build_alloc_bytes=%lu nodes=%lu checksum=%lu\n",
           program, elements, build_ms, walk_ms, free_ms, build_ms + walk_ms + free_ms,
           rss_base_kb, rss_peak_kb, per_element, build_allocs.calls, build_allocs.bytes, nodes,
           checksum);
}

#endif
