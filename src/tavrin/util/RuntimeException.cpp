/*
 * Expands the shared definition macro for RuntimeException with its XMLUni name.
 */
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(RuntimeException, XMLUni::fgRuntimeException_Name)
