/*
 * Declares the IOException class through the macro shared by the exceptions.
 */
#ifndef TAVRIN_UTIL_IOEXCEPTION_HPP
#define TAVRIN_UTIL_IOEXCEPTION_HPP

#include <tavrin/util/XMLException.hpp>

TAVRIN_DECLARE_EXCEPTION(IOException)

#endif
