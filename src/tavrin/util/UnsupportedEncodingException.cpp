/*
 * Invokes the shared exception macro for UnsupportedEncodingException with its XMLUni name.
 */
#include <tavrin/util/UnsupportedEncodingException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(UnsupportedEncodingException, XMLUni::fgUnsupportedEncodingException_Name)
