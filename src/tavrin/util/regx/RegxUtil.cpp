/*
 * Splits supplementary code points into UTF-16 surrogate pairs and strips a pattern of white space
 * and '#' comments before use. The functions share no state, and those returning a string allocate
 * it from the given manager.
 */
#include <tavrin/util/regx/RegxUtil.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

void RegxUtil::decomposeToSurrogates(XMLInt32 ch, XMLCh& high, XMLCh& low) {
    // For 0x1F600 the remainder is 0xF600, giving 0xD83D and 0xDE00; ch must lie in
    // 0x10000..0x10FFFF.
    ch -= 0x10000;
    high = XMLCh((ch >> 10) + 0xD800);
    low = XMLCh((ch & 0x3FF) + 0xDC00);
}

XMLCh* RegxUtil::decomposeToSurrogates(XMLInt32 ch, MemoryManager* const manager) {
    XMLCh* pair = static_cast<XMLCh*>(manager->allocate(3 * sizeof(XMLCh)));
    decomposeToSurrogates(ch, pair[0], pair[1]);
    pair[2] = 0;
    return pair;
}

static bool isExtSpace(const XMLCh ch) {
    return ch == 0x09 || ch == 0x0A || ch == 0x0C || ch == 0x0D || ch == 0x20;
}

XMLCh* RegxUtil::stripExtendedComment(const XMLCh* const expression, MemoryManager* const manager) {
    const XMLSize_t len = XMLString::stringLen(expression);
    // Stripping never lengthens the text, so len + 1 units are enough.
    XMLCh* out = static_cast<XMLCh*>(manager->allocate((len + 1) * sizeof(XMLCh)));
    XMLSize_t o = 0;
    XMLSize_t i = 0;
    while (i < len) {
        const XMLCh ch = expression[i++];
        if (isExtSpace(ch)) continue;
        if (ch == u'#') {
            while (i < len) {
                const XMLCh c = expression[i++];
                if (c == 0x0A || c == 0x0D) break;
            }
            continue;
        }
        // Consuming both units together stops the second backslash of a pair from escaping what
        // follows; a lone final backslash is copied unchanged.
        if (ch == u'\\' && i < len) {
            const XMLCh next = expression[i++];
            if (isExtSpace(next) || next == u'#') {
                out[o++] = next;
            } else {
                out[o++] = ch;
                out[o++] = next;
            }
            continue;
        }
        out[o++] = ch;
    }
    out[o] = 0;
    return out;
}

}  // namespace tavrinc_3_3
