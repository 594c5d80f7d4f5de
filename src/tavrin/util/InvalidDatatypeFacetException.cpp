/*
 * Defines the InvalidDatatypeFacetException members through the shared macro, using its XMLUni
 * name.
 */
#include <tavrin/util/InvalidDatatypeFacetException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(InvalidDatatypeFacetException, XMLUni::fgInvalidDatatypeFacetException_Name)
