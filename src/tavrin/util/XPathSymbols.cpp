// XPathSymbols constants: operator names, node types and axis names.
#include <tavrin/util/XPathSymbols.hpp>

namespace tavrinc_3_3 {

// XPath does not reserve the four operator names: in "div div div" only the middle one is an
// operator, so matching the text alone is not enough; the preceding token decides.
const XMLCh XPathSymbols::fgSYMBOL_AND[] = u"and";
const XMLCh XPathSymbols::fgSYMBOL_OR[] = u"or";
const XMLCh XPathSymbols::fgSYMBOL_MOD[] = u"mod";
const XMLCh XPathSymbols::fgSYMBOL_DIV[] = u"div";
// A node type is told from an element name by the parenthesis after it: text() is a node test,
// text alone a name.
const XMLCh XPathSymbols::fgSYMBOL_COMMENT[] = u"comment";
const XMLCh XPathSymbols::fgSYMBOL_TEXT[] = u"text";
const XMLCh XPathSymbols::fgSYMBOL_PI[] = u"processing-instruction";
const XMLCh XPathSymbols::fgSYMBOL_NODE[] = u"node";
// Axis names stand before "::". This one is also a prefix of ancestor-or-self, so a comparison
// must cover the whole name.
const XMLCh XPathSymbols::fgSYMBOL_ANCESTOR[] = u"ancestor";
const XMLCh XPathSymbols::fgSYMBOL_ANCESTOR_OR_SELF[] = u"ancestor-or-self";
const XMLCh XPathSymbols::fgSYMBOL_ATTRIBUTE[] = u"attribute";
// The axis XPath assumes when a step names none.
const XMLCh XPathSymbols::fgSYMBOL_CHILD[] = u"child";
const XMLCh XPathSymbols::fgSYMBOL_DESCENDANT[] = u"descendant";
const XMLCh XPathSymbols::fgSYMBOL_DESCENDANT_OR_SELF[] = u"descendant-or-self";
const XMLCh XPathSymbols::fgSYMBOL_FOLLOWING[] = u"following";
const XMLCh XPathSymbols::fgSYMBOL_FOLLOWING_SIBLING[] = u"following-sibling";
const XMLCh XPathSymbols::fgSYMBOL_NAMESPACE[] = u"namespace";
const XMLCh XPathSymbols::fgSYMBOL_PARENT[] = u"parent";
const XMLCh XPathSymbols::fgSYMBOL_PRECEDING[] = u"preceding";
const XMLCh XPathSymbols::fgSYMBOL_PRECEDING_SIBLING[] = u"preceding-sibling";
const XMLCh XPathSymbols::fgSYMBOL_SELF[] = u"self";

}  // namespace tavrinc_3_3
