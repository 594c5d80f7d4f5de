/*
 * Expands the exception-definition macro for NetAccessorException with its name constant from
 * XMLUni.
 */
#include <tavrin/util/NetAccessorException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(NetAccessorException, XMLUni::fgNetAccessorException_Name)
