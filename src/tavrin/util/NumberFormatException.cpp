/*
 * Expands the exception-definition macro for NumberFormatException with its name constant from
 * XMLUni.
 */
#include <tavrin/util/NumberFormatException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(NumberFormatException, XMLUni::fgNumberFormatException_Name)
