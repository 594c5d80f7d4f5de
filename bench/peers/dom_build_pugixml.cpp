// The tree-building run with pugixml (append_child, append_attribute), for
// side-by-side figures; see dom_build_common.h.
#include "dom_build_common.h"

#include <pugixml.hpp>

#include <cstdlib>

namespace {

// Builds, walks and frees the common tree with pugixml, timing each phase and printing one report
// line. The allocation hooks add to g_counts, and main subtracts a snapshot taken before the
// build. Since pugixml places many nodes in one memory page, the calls counted are page-level
// requests, not one per node.
dom_build_counts g_counts;

void* countingAllocate(size_t n) {
    ++g_counts.calls;
    g_counts.bytes += n;
    return std::malloc(n);
}

void countingDeallocate(void* p) { std::free(p); }

void walk(const pugi::xml_node& parent, unsigned long& nodes, unsigned long& checksum) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        ++nodes;
        if (c.type() == pugi::node_element) {
            // The cast keeps a byte above 127 from turning negative where char is signed, which
            // would wrap in the unsigned sum.
            checksum += static_cast<unsigned char>(c.name()[0]);
            for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
                ++nodes;
                checksum += static_cast<unsigned char>(a.name()[0]);
                checksum += static_cast<unsigned char>(a.value()[0]);
            }
            walk(c, nodes, checksum);
        } else if (c.type() == pugi::node_pcdata) {
            checksum += static_cast<unsigned char>(c.value()[0]);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long elements = dom_build_elements(argc, argv);
    // Has to precede pugixml's first allocation, so that memory is obtained and freed through the
    // same pair.
    pugi::set_memory_management_functions(countingAllocate, countingDeallocate);
    const long rssBase = dom_build_max_rss_kb();
    const dom_build_counts before = g_counts;

    double t0 = dom_build_now_ms();
    // On the heap so that delete can be timed as a phase of its own. The object comes from
    // operator new, which the hooks do not count.
    auto* doc = new pugi::xml_document();
    pugi::xml_node root = doc->append_child("root");
    pugi::xml_node row;
    for (long i = 0; i < elements; ++i) {
        // True at i = 0, so row refers to a real node before the first item is appended.
        if (i % DOM_BUILD_FANOUT == 0) row = root.append_child("row");
        pugi::xml_node e = row.append_child("item");
        e.append_attribute("id").set_value("i");
        e.append_attribute("class").set_value("c");
        e.append_child(pugi::node_pcdata).set_value("some text");
    }
    double t1 = dom_build_now_ms();
    dom_build_counts build = {g_counts.calls - before.calls, g_counts.bytes - before.bytes};

    unsigned long nodes = 0, checksum = 0;
    // Starts at the document, which is not counted itself; the smallest run of 1,000 items gives
    // 4,000 + 1 row + 1 root = 4,002 nodes.
    walk(*doc, nodes, checksum);
    double t2 = dom_build_now_ms();
    // Read before the delete; as a peak it covers both the build and the walk.
    const long rssPeak = dom_build_max_rss_kb();

    delete doc;
    double t3 = dom_build_now_ms();

    dom_build_report("pugixml", elements, t1 - t0, t2 - t1, t3 - t2, rssBase, rssPeak, build, nodes,
                     checksum);
    return 0;
}
