/* The tree-building run with libxml2's tree API (xmlNewNode, xmlNewProp,
 * xmlNewText), for side-by-side figures; see dom_build_common.h. */
#include "dom_build_common.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlmemory.h>

#include <string.h>

/* Builds, walks and frees the common tree with libxml2, timing each phase and printing one report
   line. The counting functions are installed as the library's allocators and add to g_counts,
   which only grows: it records requests, not live memory. main takes the difference of two
   snapshots to get the cost of the build alone. */
static struct dom_build_counts g_counts;

static void* counting_malloc(size_t n) {
    ++g_counts.calls;
    g_counts.bytes += n;
    return malloc(n);
}

static void* counting_realloc(void* p, size_t n) {
    /* Counts the full new size, not the growth, so a block resized from 10 to 20 bytes adds 20. */
    ++g_counts.calls;
    g_counts.bytes += n;
    return realloc(p, n);
}

static char* counting_strdup(const char* s) {
    size_t n = strlen(s) + 1;
    char* copy = (char*)counting_malloc(n);
    if (copy) memcpy(copy, s, n);
    return copy;
}

/* Adds the first byte of each name and value to the checksum, so the text is really read. An item
   gives 4 nodes and 105 + 105 + 105 + 99 + 99 + 115 = 628; with 1,000 items, one row and the root,
   that is 4,002 nodes and a checksum of 628,228. */
static void walk(const xmlNode* parent, unsigned long* nodes, unsigned long* checksum) {
    for (const xmlNode* c = parent->children; c; c = c->next) {
        ++*nodes;
        if (c->type == XML_ELEMENT_NODE) {
            *checksum += c->name[0];
            for (const xmlAttr* a = c->properties; a; a = a->next) {
                ++*nodes;
                *checksum += a->name[0];
                /* libxml2 keeps an attribute's value in a child text node, which may be absent. */
                if (a->children && a->children->content) *checksum += a->children->content[0];
            }
            walk(c, nodes, checksum);
        } else if (c->type == XML_TEXT_NODE) {
            *checksum += c->content[0];
        }
    }
}

int main(int argc, char** argv) {
    const long elements = dom_build_elements(argc, argv);
    /* Must come before the library's first allocation, so that each block is obtained and freed by
       matching functions. */
    xmlMemSetup(free, counting_malloc, counting_realloc, counting_strdup);
    xmlInitParser();
    /* Taken after xmlInitParser, so library set-up belongs to the baseline and not to the tree. */
    const long rss_base = dom_build_max_rss_kb();
    const struct dom_build_counts before = g_counts;

    double t0 = dom_build_now_ms();
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr root = xmlNewNode(NULL, BAD_CAST "root");
    xmlDocSetRootElement(doc, root);
    xmlNodePtr row = NULL;
    for (long i = 0; i < elements; ++i) {
        if (i % DOM_BUILD_FANOUT == 0) {
            row = xmlNewNode(NULL, BAD_CAST "row");
            xmlAddChild(root, row);
        }
        xmlNodePtr e = xmlNewNode(NULL, BAD_CAST "item");
        xmlNewProp(e, BAD_CAST "id", BAD_CAST "i");
        xmlNewProp(e, BAD_CAST "class", BAD_CAST "c");
        xmlAddChild(e, xmlNewText(BAD_CAST "some text"));
        xmlAddChild(row, e);
    }
    double t1 = dom_build_now_ms();
    struct dom_build_counts build = {g_counts.calls - before.calls, g_counts.bytes - before.bytes};

    unsigned long nodes = 0, checksum = 0;
    /* The cast works because xmlDoc and xmlNode start with the same fields, including children.
       The document itself is not counted. */
    walk((xmlNodePtr)doc, &nodes, &checksum);
    double t2 = dom_build_now_ms();
    const long rss_peak = dom_build_max_rss_kb();

    xmlFreeDoc(doc);
    double t3 = dom_build_now_ms();

    dom_build_report("libxml2", elements, t1 - t0, t2 - t1, t3 - t2, rss_base, rss_peak, build, nodes,
                     checksum);
    xmlCleanupParser();
    return 0;
}
