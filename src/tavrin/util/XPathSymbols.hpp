/*
 * Declares the XPath keywords as static XMLCh arrays of unspecified length, grouped into
 * operators, node types and axes. The definitions live in one source file, so including this
 * header adds no storage. The array sizes are not visible here, so users cannot apply sizeof and
 * must find a keyword's length another way.
 */
#ifndef TAVRIN_UTIL_XPATHSYMBOLS_HPP
#define TAVRIN_UTIL_XPATHSYMBOLS_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// Keywords of the XPath subset used by identity constraints and DOM XPath.
class XPathSymbols {
public:
    // ---- Operator names, node types and axis names (XPathSymbols.cpp) ----
    static const XMLCh fgSYMBOL_AND[];
    static const XMLCh fgSYMBOL_OR[];
    static const XMLCh fgSYMBOL_MOD[];
    static const XMLCh fgSYMBOL_DIV[];
    static const XMLCh fgSYMBOL_COMMENT[];
    static const XMLCh fgSYMBOL_TEXT[];
    static const XMLCh fgSYMBOL_PI[];
    static const XMLCh fgSYMBOL_NODE[];
    static const XMLCh fgSYMBOL_ANCESTOR[];
    static const XMLCh fgSYMBOL_ANCESTOR_OR_SELF[];
    static const XMLCh fgSYMBOL_ATTRIBUTE[];
    static const XMLCh fgSYMBOL_CHILD[];
    static const XMLCh fgSYMBOL_DESCENDANT[];
    static const XMLCh fgSYMBOL_DESCENDANT_OR_SELF[];
    static const XMLCh fgSYMBOL_FOLLOWING[];
    static const XMLCh fgSYMBOL_FOLLOWING_SIBLING[];
    static const XMLCh fgSYMBOL_NAMESPACE[];
    static const XMLCh fgSYMBOL_PARENT[];
    static const XMLCh fgSYMBOL_PRECEDING[];
    static const XMLCh fgSYMBOL_PRECEDING_SIBLING[];
    static const XMLCh fgSYMBOL_SELF[];


private:
    // Default construction is deleted because the class has only static members and no per-object
    // state.
    XPathSymbols() = delete;
};

}  // namespace tavrinc_3_3

#endif
