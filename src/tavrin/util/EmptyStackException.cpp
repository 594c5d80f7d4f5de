/*
 * Defines EmptyStackException through the shared exception macro, using the name constant from
 * XMLUni.
 */
#include <tavrin/util/EmptyStackException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(EmptyStackException, XMLUni::fgEmptyStackException_Name)
