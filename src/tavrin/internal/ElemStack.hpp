#ifndef TAVRIN_INTERNAL_ELEMSTACK_HPP
#define TAVRIN_INTERNAL_ELEMSTACK_HPP

#include <tavrin/util/QName.hpp>
#include <tavrin/util/ValueVectorOf.hpp>
#include <tavrin/util/XMLStringPool.hpp>
#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class XMLElementDecl;
class Grammar;

/// One namespace binding: a prefix id of the stack's prefix pool and a URI
/// id of the scanner's URI pool.
struct PrefMapElem {
    unsigned int fPrefId;
    unsigned int fURIId;
};

/// The element and namespace stack of the scanners. Every level keeps the
/// element's declaration, the reader its start tag began in, the children
/// seen so far (for content checking), its namespace bindings and a few
/// validation flags. Levels and their lists are kept for reuse, so pushing
/// allocates nothing once the stack has been as deep before.
class ElemStack : public XMemory {
public:
    enum MapModes { Mode_Attribute = 0, Mode_Element = 1 };

    struct StackElem : public XMemory {
        XMLElementDecl* fThisElement;
        XMLSize_t fReaderNum;
        XMLSize_t fChildCapacity;
        XMLSize_t fChildCount;
        QName** fChildren;
        PrefMapElem* fMap;
        XMLSize_t fMapCapacity;
        XMLSize_t fMapCount;
        bool fValidationFlag;
        bool fCommentOrPISeen;
        bool fReferenceEscaped;
        unsigned int fCurrentScope;
        Grammar* fCurrentGrammar;
        unsigned int fCurrentURI;
        XMLCh* fSchemaElemName;
        XMLSize_t fSchemaElemNameMaxLen;
        int fPrefixColonPos;
        /// The length of the element's raw name when the scanner gave it,
        /// else 0.
        XMLSize_t fNameLen;
        /// The size of the undo log when the level was pushed.
        XMLSize_t fUndoBase;
    };

    explicit ElemStack(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~ElemStack();

    // ---- Stack ----
    XMLSize_t addLevel();
    XMLSize_t addLevel(XMLElementDecl* const toSet, const XMLSize_t readerNum, const XMLSize_t nameLen = 0) {
        // A level kept from before is set up in place.
        if (fStackTop < fStackCapacity) {
            if (StackElem* const elem = fStack[fStackTop]) {
                resetLevel(elem);
                elem->fThisElement = toSet;
                elem->fReaderNum = readerNum;
                elem->fNameLen = nameLen;
                return fStackTop++;
            }
        }
        return addNewLevel(toSet, readerNum, nameLen);
    }
    const StackElem* popTop() {
        // Mostly the level bound no prefix and there is nothing to undo.
        if (fStackTop) {
            const StackElem* const elem = fStack[fStackTop - 1];
            if (fUndoCount == elem->fUndoBase) {
                --fStackTop;
                return elem;
            }
        }
        return popTopSlow();
    }
    const StackElem* topElement() const;
    void setElement(XMLElementDecl* const toSet, const XMLSize_t readerNum);
    XMLSize_t addChild(QName* const child, const bool toParent);
    bool isEmpty() const { return fStackTop == 0; }
    XMLSize_t getLevel() const { return fStackTop; }
    void reset(const unsigned int emptyId, const unsigned int unknownId, const unsigned int xmlId,
               const unsigned int xmlNSId);

    // ---- Top level accessors ----
    void setValidationFlag(bool validationFlag);
    bool getValidationFlag();
    void setCommentOrPISeen();
    bool getCommentOrPISeen() const;
    void setReferenceEscaped();
    bool getReferenceEscaped() const;
    void setCurrentScope(int currentScope);
    int getCurrentScope();
    void setCurrentGrammar(Grammar* currentGrammar);
    Grammar* getCurrentGrammar();
    void setCurrentURI(unsigned int uri) { top()->fCurrentURI = uri; }
    unsigned int getCurrentURI() { return top()->fCurrentURI; }
    void setCurrentSchemaElemName(const XMLCh* const schemaElemName);
    XMLCh* getCurrentSchemaElemName();
    void setPrefixColonPos(int colonPos);
    int getPrefixColonPos() const;

    // ---- Namespaces ----
    void addPrefix(const XMLCh* const prefixToAdd, const unsigned int uriId);
    void addGlobalPrefix(const XMLCh* const prefixToAdd, const unsigned int uriId);
    /// The URI id bound to the prefix; unknown is set when there is no
    /// binding (the empty prefix then maps to the empty namespace id).
    unsigned int mapPrefixToURI(const XMLCh* const prefixToMap, bool& unknown) const;
    /// Same lookup by a prefix id of the prefix pool.
    unsigned int mapPrefixIdToURI(const unsigned int prefixId, bool& unknown) const {
        // The table never holds the xml and xmlns prefixes, whose URIs are fixed.
        if (prefixId < fBoundCap) {
            const XMLSize_t bound = fBound[prefixId];
            if (bound) {
                unknown = false;
                return static_cast<unsigned int>(bound - 1);
            }
        }
        return mapUnboundPrefixId(prefixId, unknown);
    }
    /// The binding of the empty prefix (the empty namespace id without one).
    unsigned int mapEmptyPrefixToURI() const {
        bool unknown = false;
        return fEmptyPoolId ? mapPrefixIdToURI(fEmptyPoolId, unknown) : fEmptyNamespaceId;
    }
    ValueVectorOf<PrefMapElem*>* getNamespaceMap() const;
    unsigned int getPrefixId(const XMLCh* const prefix) const { return fPrefixPool.getId(prefix); }
    /// The same through a small cache of recently seen prefixes. Ids never
    /// change once given, so a caller may keep them for the stack's life.
    unsigned int prefixIdOf(const XMLCh* const prefix) const;
    const XMLCh* getPrefixForId(unsigned int prefId) const { return fPrefixPool.getValueForId(prefId); }
    unsigned int getEmptyNamespaceId() const { return fEmptyNamespaceId; }

private:
    ElemStack(const ElemStack&) = delete;
    ElemStack& operator=(const ElemStack&) = delete;

    void expandStack();
    /// The state of a level as it is pushed, but for its element, reader
    /// and name length.
    void resetLevel(StackElem* const elem) const {
        elem->fChildCount = 0;
        elem->fMapCount = 0;
        elem->fValidationFlag = false;
        elem->fCommentOrPISeen = false;
        elem->fReferenceEscaped = false;
        elem->fCurrentURI = fUnknownNamespaceId;
        elem->fCurrentScope = static_cast<unsigned int>(-2);
        elem->fCurrentGrammar = nullptr;
        elem->fPrefixColonPos = -1;
        elem->fUndoBase = fUndoCount;
        if (elem->fSchemaElemName) elem->fSchemaElemName[0] = 0;
    }
    XMLSize_t addNewLevel(XMLElementDecl* const toSet, const XMLSize_t readerNum, const XMLSize_t nameLen);
    const StackElem* popTopSlow();
    StackElem* top() const {
        if (!fStackTop) throwEmpty();
        return fStack[fStackTop - 1];
    }
    [[noreturn]] void throwEmpty() const;
    static void appendBinding(StackElem* const elem, const unsigned int prefId, const unsigned int uriId,
                              MemoryManager* const manager);
    unsigned int addOrFindPrefix(const XMLCh* const prefix);
    /// mapPrefixIdToURI for a prefix without a binding in the table.
    unsigned int mapUnboundPrefixId(const unsigned int prefixId, bool& unknown) const;
    void growBound(const unsigned int prefixId);
    void growUndo();

    static const unsigned int kPrefixCacheSize = 32;
    static const XMLSize_t kCachedPrefixMax = 14;
    struct CachedPrefix {
        unsigned int id;
        unsigned int len;
        XMLCh text[kCachedPrefixMax];
    };
    // Prefixes are short: their first two units pick the slot (the second
    // may be the terminator).
    static unsigned int prefixCacheSlot(const XMLCh* const prefix) {
        return static_cast<unsigned int>((prefix[0] * 7u + prefix[1]) & (kPrefixCacheSize - 1));
    }
    mutable CachedPrefix fPrefixCache[kPrefixCacheSize];

    /// The binding in scope of each prefix id on the stack, as URI id + 1
    /// (0: none). A binding records what it hid in the undo log, and a
    /// level restores that when it goes, so a lookup is one load.
    XMLSize_t* fBound;
    XMLSize_t fBoundCap;
    struct Undo {
        unsigned int prefId;
        XMLSize_t hidden;
    };
    Undo* fUndo;
    XMLSize_t fUndoCount;
    XMLSize_t fUndoCap;

    unsigned int fEmptyNamespaceId;
    unsigned int fEmptyPoolId;
    StackElem* fGlobalPoolId;
    XMLStringPool fPrefixPool;
    StackElem** fStack;
    XMLSize_t fStackCapacity;
    XMLSize_t fStackTop;
    unsigned int fUnknownNamespaceId;
    unsigned int fXMLNamespaceId;
    unsigned int fXMLPoolId;
    unsigned int fXMLNSNamespaceId;
    unsigned int fXMLNSPoolId;
    bool fPrefixesAdded;
    ValueVectorOf<PrefMapElem*>* fNamespaceMap;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
