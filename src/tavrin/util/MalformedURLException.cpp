/*
 * Defines the MalformedURLException members through the shared macro, using its XMLUni name.
 */
#include <tavrin/util/MalformedURLException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(MalformedURLException, XMLUni::fgMalformedURLException_Name)
