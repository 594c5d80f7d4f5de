/*
 * Defines the IOException members through the shared macro, using its XMLUni name.
 */
#include <tavrin/util/IOException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(IOException, XMLUni::fgIOException_Name)
