/*
 * Invokes the shared exception macro for TranscodingException with its XMLUni name.
 */
#include <tavrin/util/TranscodingException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(TranscodingException, XMLUni::fgTranscodingException_Name)
