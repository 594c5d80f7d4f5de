/*
 * Defines the InvalidDatatypeValueException members through the shared macro, using its XMLUni
 * name.
 */
#include <tavrin/util/InvalidDatatypeValueException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(InvalidDatatypeValueException, XMLUni::fgInvalidDatatypeValueException_Name)
