/*
 * Defines the InvalidCastException members through the shared macro, using its XMLUni name.
 */
#include <tavrin/util/InvalidCastException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(InvalidCastException, XMLUni::fgInvalidCastException_Name)
