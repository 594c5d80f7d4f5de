#ifndef TAVRIN_FRAMEWORK_XMLGRAMMARPOOL_HPP
#define TAVRIN_FRAMEWORK_XMLGRAMMARPOOL_HPP

#include <tavrin/util/RefHashTableOf.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
// Complete, so that every use of the grammar enumerator (whose table
// deletes grammars) sees the grammar's destructor.
#include <tavrin/validators/common/Grammar.hpp>

namespace tavrinc_3_3 {

class BinInputStream;
class BinOutputStream;
class DTDGrammar;
class SchemaGrammar;
class XMLDTDDescription;
class XMLGrammarDescription;
class XMLSchemaDescription;
class XMLStringPool;
class XSModel;
template <class TVal, class THasher> class RefHashTableOfEnumerator;

/// Holds grammars across parses. A locked pool is shared read-only between
/// parsers; the pool can write all its grammars to a binary stream and
/// read them back.
class XMLGrammarPool : public XMemory {
public:
    virtual ~XMLGrammarPool() {}

    /// Takes the grammar (true) or refuses it (false: locked, null, or its
    /// key is already present).
    virtual bool cacheGrammar(Grammar* const gramToCache) = 0;
    virtual Grammar* retrieveGrammar(XMLGrammarDescription* const gramDesc) = 0;
    /// Removes and returns the grammar; null when locked or absent.
    virtual Grammar* orphanGrammar(const XMLCh* const nameSpaceKey) = 0;
    virtual RefHashTableOfEnumerator<Grammar, StringHasher> getGrammarEnumerator() const = 0;
    /// Deletes all grammars; false when locked.
    virtual bool clear() = 0;
    virtual void lockPool() = 0;
    virtual void unlockPool() = 0;
    virtual DTDGrammar* createDTDGrammar() = 0;
    virtual SchemaGrammar* createSchemaGrammar() = 0;
    virtual XMLDTDDescription* createDTDDescription(const XMLCh* const systemId) = 0;
    virtual XMLSchemaDescription* createSchemaDescription(const XMLCh* const targetNamespace) = 0;
    virtual XSModel* getXSModel(bool& XSModelWasChanged) = 0;
    virtual XMLStringPool* getURIStringPool() = 0;
    virtual void serializeGrammars(BinOutputStream* const) = 0;
    virtual void deserializeGrammars(BinInputStream* const) = 0;

    MemoryManager* getMemoryManager() const { return fMemMgr; }

protected:
    explicit XMLGrammarPool(MemoryManager* const memMgr = XMLPlatformUtils::fgMemoryManager) : fMemMgr(memMgr) {}

private:
    XMLGrammarPool(const XMLGrammarPool&) = delete;
    XMLGrammarPool& operator=(const XMLGrammarPool&) = delete;

    MemoryManager* const fMemMgr;
};

}  // namespace tavrinc_3_3

#include <tavrin/util/RefHashTableOfEnumerator.hpp>

#endif
