/*
 * Expands the exception-definition macro for NoSuchElementException with its name constant from
 * XMLUni.
 */
#include <tavrin/util/NoSuchElementException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(NoSuchElementException, XMLUni::fgNoSuchElementException_Name)
