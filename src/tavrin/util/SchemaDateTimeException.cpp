/*
 * Expands the shared definition macro for SchemaDateTimeException with its XMLUni name.
 */
#include <tavrin/util/SchemaDateTimeException.hpp>
#include <tavrin/util/XMLUni.hpp>

TAVRIN_DEFINE_EXCEPTION(SchemaDateTimeException, XMLUni::fgSchemaDateTimeException_Name)
