/*
 * Invokes the shared exception macro for UnexpectedEOFException with its XMLUni name.
 */
#include <tavrin/util/UnexpectedEOFException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(UnexpectedEOFException, XMLUni::fgUnexpectedEOFException_Name)
