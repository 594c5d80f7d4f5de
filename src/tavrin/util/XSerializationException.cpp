/*
 * Defines XSerializationException through the shared macro, using its XMLUni name constant.
 */
#include <tavrin/util/XSerializationException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(XSerializationException, XMLUni::fgXSerializationException_Name)
