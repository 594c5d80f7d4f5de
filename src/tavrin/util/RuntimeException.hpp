/*
 * Declares the RuntimeException class through the macro from XMLException.hpp.
 */
#ifndef TAVRIN_UTIL_RUNTIMEEXCEPTION_HPP
#define TAVRIN_UTIL_RUNTIMEEXCEPTION_HPP

#include <tavrin/util/XMLException.hpp>

TAVRIN_DECLARE_EXCEPTION(RuntimeException)

#endif
