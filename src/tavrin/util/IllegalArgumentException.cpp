/*
 * Defines the IllegalArgumentException members through the shared macro, using its XMLUni name.
 */
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(IllegalArgumentException, XMLUni::fgIllegalArgumentException_Name)
