#ifndef TAVRIN_INTERNAL_IGXMLSCANNER_HPP
#define TAVRIN_INTERNAL_IGXMLSCANNER_HPP

#include <tavrin/internal/XMLScanner.hpp>
#include <tavrin/util/NameIdPool.hpp>
#include <tavrin/util/UnitCompare.hpp>

namespace tavrinc_3_3 {

class DTDAttDef;
class DTDElementDecl;
class DTDGrammar;
class DTDScanner;
class DTDValidator;
class XMLAttDef;

/// The integrated validating scanner. It reads the DOCTYPE through the DTD
/// scanner (internal and external subsets), validates and defaults the
/// attributes of each start tag, checks each element's content at its end
/// tag, reports white space in element content as ignorable, expands the
/// general entities of the DTD in content and attribute values, and checks
/// the ID references at the end of the document. DTD grammars can be
/// preloaded and reused from the grammar pool.
///
/// The reading itself (tags, attribute values, character data, CDATA
/// sections, the content loop) is the shared machinery of XMLScanner; this
/// class adds what the grammar says about it.
class IGXMLScanner : public XMLScanner {
public:
    IGXMLScanner(XMLValidator* const valToAdopt, GrammarResolver* const grammarResolver,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    IGXMLScanner(XMLDocumentHandler* const docHandler, DocTypeHandler* const docTypeHandler,
                 XMLEntityHandler* const entityHandler, XMLErrorReporter* const errReporter,
                 XMLValidator* const valToAdopt, GrammarResolver* const grammarResolver,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~IGXMLScanner() override;

    const XMLCh* getName() const override;
    NameIdPool<DTDEntityDecl>* getEntityDeclPool() override;
    const NameIdPool<DTDEntityDecl>* getEntityDeclPool() const override;
    void scanDocument(const InputSource& src) override;
    bool scanNext(XMLPScanToken& toFill) override;
    Grammar* loadGrammar(const InputSource& src, const short grammarType, const bool toCache = false) override;
    void resetCachedGrammar() override;
    Grammar::GrammarType getCurrentGrammarType() const override;

    using XMLScanner::loadGrammar;
    using XMLScanner::scanDocument;
    using XMLScanner::scanReset;

protected:
    void scanReset(const InputSource& src) override;
    void scanCDSection() override;
    void scanCharData(XMLBuffer& toToUse) override;
    EntityExpRes scanEntityRef(const bool inAttVal, XMLCh& firstCh, XMLCh& secondCh, bool& escaped) override;
    void scanDocTypeDecl() override;
    void sendCharRun(const XMLCh* const chars, const XMLSize_t len) override;
    InputSource* resolveSystemId(const XMLCh* const sysId, const XMLCh* const pubId) override;
    void scanStartTagToken(bool& gotData) override;
    void scanEndTagToken(bool& gotData) override;

    /// Whether schema processing may happen in this scanner.
    virtual bool schemaCapable() const { return true; }

private:
    IGXMLScanner(const IGXMLScanner&) = delete;
    IGXMLScanner& operator=(const IGXMLScanner&) = delete;

    void commonInit();
    void cleanUp();
    /// Makes the "[dtd]" grammar of the resolver current and empty.
    void resetDTDGrammar();
    /// Installs a DTD grammar as the current grammar of scanner, validator
    /// and validation context.
    void installDTDGrammar(DTDGrammar* const grammar);
    /// Moves the DTD grammar from the placeholder key to the system id, so
    /// that it is cached under the latter.
    void rekeyDTDGrammar(const XMLCh* const systemId);
    /// The declaration for a raw element name: the grammar's, or one
    /// faulted into the pool of undeclared elements.
    DTDElementDecl* findElementDecl(const XMLCh* const qName, bool& wasAdded);

    /// A declaration found for a raw element name, with what the start tag
    /// needs of it. The name is the declaration's own, so it stays valid as
    /// long as the declaration does.
    struct ElemDeclCacheEntry {
        DTDElementDecl* fDecl;
        const XMLCh* fName;
        XMLSize_t fLen;
        bool fHasAttDefs;
    };
    /// Recently used declarations by a cheap key of the raw name, checked
    /// by name. A name is looked for in its own slot, then in the one next
    /// to it, where the slot's previous holder moves when another name
    /// takes it, so that two names of one key alternate without misses.
    /// Declarations only change while a DTD is read and only go away with
    /// the grammar or the pool of undeclared elements, so the cache is
    /// emptied then.
    static const unsigned int kDeclCacheSize = 256;
    static unsigned int declCacheSlot(const XMLCh* const rawName, const XMLSize_t len) {
        // Names in the reader's buffer are not terminated: a one-character
        // name counts 0 for its second.
        const unsigned int second = len > 1 ? rawName[1] : 0u;
        const unsigned int key = static_cast<unsigned int>(len) * 31u + rawName[0] * 7u + second * 3u +
                                 rawName[len - 1];
        return (key ^ (key >> 8)) & (kDeclCacheSize - 1);
    }
    static bool holdsName(const ElemDeclCacheEntry& entry, const XMLCh* const rawName, const XMLSize_t len) {
        return entry.fLen == len && sameUnits(entry.fName, rawName, len);
    }
    /// The cached entry for a raw name (len > 0), or null.
    const ElemDeclCacheEntry* findCachedDecl(const XMLCh* const rawName, const XMLSize_t len) const {
        const unsigned int slot = declCacheSlot(rawName, len);
        if (holdsName(fDeclCache[slot], rawName, len)) return &fDeclCache[slot];
        if (holdsName(fDeclCache[slot ^ 1u], rawName, len)) return &fDeclCache[slot ^ 1u];
        return nullptr;
    }
    /// The cache entry for the name of the current start tag (len > 0),
    /// filled through findElementDecl when it holds another name.
    const ElemDeclCacheEntry& cachedElementDecl(const XMLCh* const rawName, const XMLSize_t len) {
        if (const ElemDeclCacheEntry* const entry = findCachedDecl(rawName, len)) return *entry;
        return fillDeclCache(rawName, len);
    }
    const ElemDeclCacheEntry& fillDeclCache(const XMLCh* const rawName, const XMLSize_t len);
    /// The cache entry for the element name at the current position when
    /// the name is buffered whole and cached: the name is consumed and
    /// colonPos set. Otherwise null, nothing consumed.
    const ElemDeclCacheEntry* takeCachedElementName(int& colonPos);
    void clearDeclCache();

    /// What the namespace pass needs to know of the names in the list.
    struct AttListNames {
        /// Every defaulted attribute has a name without a colon other than
        /// "xmlns", which the namespace pass leaves as it is.
        bool fPlainDefaults = true;
        /// A specified attribute has a prefix.
        bool fSpecifiedPrefixed = false;
    };
    /// Types, normalizes, validates and defaults the attributes of the
    /// current tag, attCount of them read; returns the count including
    /// defaulted ones.
    XMLSize_t defaultAttList(DTDElementDecl* const elemDecl, const XMLSize_t attCount);
    /// defaultAttList followed by the namespace pass.
    XMLSize_t defaultAttListNS(DTDElementDecl* const elemDecl, const XMLSize_t specifiedCount,
                               const XMLCh* const elemName);
    /// The validity errors of the attributes of an element without
    /// attribute definitions, which keeps them as they were read.
    void reportUndeclaredAttributes(const XMLSize_t attCount, const XMLCh* const elemName);
    /// The validity error of one attribute without a definition.
    void reportUndeclaredAttribute(const XMLCh* const rawName, const XMLCh* const elemName);
    /// The work of both, telling what the namespace pass needs to know.
    /// Without validation and with at most 64 definitions it marks them in
    /// a word and reports nothing; else it is buildAttList.
    XMLSize_t attListOf(DTDElementDecl* const elemDecl, const XMLSize_t attCount, AttListNames& names);
    /// The general case: with validation, or any number of definitions.
    XMLSize_t buildAttList(DTDElementDecl* const elemDecl, const XMLSize_t attCount, AttListNames& names);
    /// Collapses the spaces of a tokenized value.
    void collapseValue(XMLAttr* const curAtt, const XMLAttDef& attDef, const XMLCh* const rawName);
    /// Puts the default of a definition into an attribute record, with
    /// uriId as its URI, and notes in names whether its name is plain.
    void applyDefault(XMLAttr* const curAtt, const DTDAttDef& attDef, const bool namespaces, const unsigned int uriId,
                      AttListNames& names);
    /// Reports the defaulted attributes, records specifiedCount to
    /// attCount - 1, with plain names, that repeat the expanded name of a
    /// specified one: a prefixed name whose prefix is bound to no namespace.
    void checkDefaultedNames(const XMLSize_t specifiedCount, const XMLSize_t attCount, const XMLCh* const elemName);
    /// The validity checks of a start tag before its attributes are read;
    /// the element's level is on the stack.
    void validateStartTag(DTDElementDecl* const elemDecl, const XMLCh* const elemName, const bool isRoot);
    /// What validation does with character data; false when the data was
    /// reported as ignorable white space instead.
    bool validateCharData(const XMLCh* const chars, const XMLSize_t len);
    /// Notes that the current element has character data; its declaration.
    const XMLElementDecl* noteCharDataInTop();
    /// Collapses the spaces of a tokenized value into toFill; true when
    /// that changed the value.
    static bool collapseSpaces(const XMLCh* const value, XMLBuffer& toFill);
    /// Whether collapsing would change the value.
    static bool needsCollapse(const XMLCh* const value);
    /// A new mark for the definitions specified in the current start tag
    /// of an element with defCount of them; fAttDefStamps has that many.
    unsigned int nextAttDefStamp(const XMLSize_t defCount) {
        if (++fAttDefStamp == 0 || defCount > fAttDefStampsSize) growAttDefStamps(defCount);
        return fAttDefStamp;
    }
    void growAttDefStamps(const XMLSize_t defCount);
    /// The external subset named by the DOCTYPE, read or reused.
    void scanExternalSubset(DTDScanner& dtdScanner, const XMLCh* const sysId, const XMLCh* const pubId,
                            const bool hasIntSubset);
    /// The content check at the end of an element.
    void checkEndOfElement(const ElemStack::StackElem* const topElem) {
        if (fValidate && topElem->fValidationFlag) checkContentOfElement(topElem);
    }
    void checkContentOfElement(const ElemStack::StackElem* const topElem);
    /// Pushes the replacement text or external entity of a general entity.
    EntityExpRes expandEntity(DTDEntityDecl* const decl, const bool inAttVal);
    /// Reports a document that is complete: the ID references, when
    /// validating.
    void endOfRoot() override;

    DTDValidator* fDTDValidator;
    DTDGrammar* fDTDGrammar;
    Grammar::GrammarType fGrammarType;
    /// Elements met without a declaration in a DTD document.
    NameIdPool<DTDElementDecl>* fDTDElemNonDeclPool;
    /// The mark of the last start tag in which each attribute definition
    /// was specified, by its position in the element's list; the marks of
    /// all elements share it.
    unsigned int* fAttDefStamps;
    XMLSize_t fAttDefStampsSize;
    unsigned int fAttDefStamp;
    ElemDeclCacheEntry fDeclCache[kDeclCacheSize];
    /// A grammar resolver of our own when none was given.
    GrammarResolver* fOwnGrammarResolver;
};

}  // namespace tavrinc_3_3

#endif
