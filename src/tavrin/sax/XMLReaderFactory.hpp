#ifndef TAVRIN_SAX_XMLREADERFACTORY_HPP
#define TAVRIN_SAX_XMLREADERFACTORY_HPP

#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class SAX2XMLReader;
class XMLGrammarPool;

/// Makes SAX 2 readers.
class XMLReaderFactory {
public:
    /// A new reader allocated from the manager (the process-wide one when
    /// none is given), on the grammar pool when one is given. The caller
    /// deletes it.
    static SAX2XMLReader* createXMLReader(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager,
                                          XMLGrammarPool* const gramPool = nullptr);
    /// Readers by class name are not offered: always throws
    /// SAXNotSupportedException.
    static SAX2XMLReader* createXMLReader(const XMLCh* const className);

private:
    XMLReaderFactory() = delete;
};

}  // namespace tavrinc_3_3

#endif
