/*
 * Invokes the shared exception macro for UTFDataFormatException with its XMLUni name.
 */
#include <tavrin/util/UTFDataFormatException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(UTFDataFormatException, XMLUni::fgUTFDataFormatException_Name)
