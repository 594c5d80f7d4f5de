/*
 * Declares ParseException through the shared exception macro from XMLException.hpp.
 */
#ifndef TAVRIN_UTIL_PARSEEXCEPTION_HPP
#define TAVRIN_UTIL_PARSEEXCEPTION_HPP

#include <tavrin/util/XMLException.hpp>

TAVRIN_DECLARE_EXCEPTION(ParseException)

#endif
