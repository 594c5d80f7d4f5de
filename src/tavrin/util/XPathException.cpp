/*
 * Expands the shared definition macro for XPathException, passing its XMLUni name constant.
 */
#include <tavrin/util/XPathException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(XPathException, XMLUni::fgXPathException_Name)
