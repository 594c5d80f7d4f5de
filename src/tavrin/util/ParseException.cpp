/*
 * Expands the exception-definition macro for ParseException with its name constant from XMLUni.
 */
#include <tavrin/util/ParseException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(ParseException, XMLUni::fgParseException_Name)
