/*
 * Supplies the list base's destructor and a serialize that stores nothing of its own.
 */
#include <tavrin/framework/XMLAttDefList.hpp>

#include <tavrin/internal/XSerializeEngine.hpp>

namespace tavrinc_3_3 {

XMLAttDefList::~XMLAttDefList() {}

TAVRIN_IMPLEMENT_SERIALIZABLE_ABSTRACT(XMLAttDefList)

void XMLAttDefList::serialize(XSerializeEngine&) {}

}  // namespace tavrinc_3_3
