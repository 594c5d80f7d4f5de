/*
 * Expands the shared exception macro for ArrayIndexOutOfBoundsException with its name constant.
 */
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(ArrayIndexOutOfBoundsException, XMLUni::fgArrayIndexOutOfBoundsException_Name)
