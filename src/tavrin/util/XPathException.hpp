/*
 * Declares XPathException through the shared macro; the matching definition macro supplies its
 * name.
 */
#ifndef TAVRIN_UTIL_XPATHEXCEPTION_HPP
#define TAVRIN_UTIL_XPATHEXCEPTION_HPP

#include <tavrin/util/XMLException.hpp>

TAVRIN_DECLARE_EXCEPTION(XPathException)

#endif
