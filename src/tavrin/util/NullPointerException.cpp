/*
 * Expands the exception-definition macro for NullPointerException with its name constant from
 * XMLUni.
 */
#include <tavrin/util/NullPointerException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(NullPointerException, XMLUni::fgNullPointerException_Name)
