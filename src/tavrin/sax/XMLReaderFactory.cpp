/*
 * Creates SAX2XMLReaderImpl objects behind the SAX2XMLReader interface; the overload taking a
 * class name ignores its argument and throws.
 */
#include <tavrin/sax/XMLReaderFactory.hpp>

#include <tavrin/parsers/SAX2XMLReaderImpl.hpp>
#include <tavrin/sax/SAXNotSupportedException.hpp>

namespace tavrinc_3_3 {

SAX2XMLReader* XMLReaderFactory::createXMLReader(MemoryManager* const manager, XMLGrammarPool* const gramPool) {
    // An explicit null also selects the process-wide manager, which then serves both the
    // allocation and the reader.
    MemoryManager* const useManager = manager ? manager : XMLPlatformUtils::fgMemoryManager;
    return new (useManager) SAX2XMLReaderImpl(useManager, gramPool);
}

SAX2XMLReader* XMLReaderFactory::createXMLReader(const XMLCh* const) { throw SAXNotSupportedException(); }

}  // namespace tavrinc_3_3
