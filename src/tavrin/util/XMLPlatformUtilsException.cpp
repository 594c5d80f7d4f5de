/*
 * Defines XMLPlatformUtilsException through the shared macro, tied to its XMLUni name.
 */
#include <tavrin/util/XMLPlatformUtilsException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(XMLPlatformUtilsException, XMLUni::fgXMLPlatformUtilsException_Name)
