/*
 * Supplies the constructors, destructors and serialization of the base, DTD and schema grammar
 * descriptions, none of which streams any data of its own.
 */
#include <tavrin/framework/XMLGrammarDescription.hpp>

#include <tavrin/framework/XMLDTDDescription.hpp>
#include <tavrin/framework/XMLSchemaDescription.hpp>
#include <tavrin/internal/XSerializeEngine.hpp>

namespace tavrinc_3_3 {

XMLGrammarDescription::XMLGrammarDescription(MemoryManager* const memMgr) : fMemMgr(memMgr) {}
XMLGrammarDescription::~XMLGrammarDescription() {}
// The base serialize is empty because its single field, the memory manager, comes from the
// constructor rather than the stream.
TAVRIN_IMPLEMENT_SERIALIZABLE_ABSTRACT(XMLGrammarDescription)
void XMLGrammarDescription::serialize(XSerializeEngine&) {}

XMLDTDDescription::XMLDTDDescription(MemoryManager* const memMgr) : XMLGrammarDescription(memMgr) {}
XMLDTDDescription::~XMLDTDDescription() {}
// Forwarding to the base means that a field streamed there later would also reach DTD
// descriptions.
TAVRIN_IMPLEMENT_SERIALIZABLE_ABSTRACT(XMLDTDDescription)
void XMLDTDDescription::serialize(XSerializeEngine& serEng) { XMLGrammarDescription::serialize(serEng); }

XMLSchemaDescription::XMLSchemaDescription(MemoryManager* const memMgr) : XMLGrammarDescription(memMgr) {}
XMLSchemaDescription::~XMLSchemaDescription() {}
// Same chain as for DTDs; subclasses with fields must stream them themselves.
TAVRIN_IMPLEMENT_SERIALIZABLE_ABSTRACT(XMLSchemaDescription)
void XMLSchemaDescription::serialize(XSerializeEngine& serEng) { XMLGrammarDescription::serialize(serEng); }

}  // namespace tavrinc_3_3
