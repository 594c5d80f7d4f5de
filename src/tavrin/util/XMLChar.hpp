// Both character-class tables: XMLChar1_0 and XMLChar1_1.
#ifndef TAVRIN_UTIL_XMLCHAR_HPP
#define TAVRIN_UTIL_XMLCHAR_HPP

#include <tavrin/util/XMLChar1_0.hpp>
#include <tavrin/util/XMLChar1_1.hpp>

#endif
