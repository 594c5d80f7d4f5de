#ifndef TAVRIN_INTERNAL_WFELEMSTACK_HPP
#define TAVRIN_INTERNAL_WFELEMSTACK_HPP

#include <tavrin/internal/ElemStack.hpp>

namespace tavrinc_3_3 {

/// A lighter element stack for well-formedness checking: each level keeps
/// a copy of the raw element name, its URI id, the reader number and the
/// top of the shared binding array. Bindings of all levels live in one
/// array; a level's bindings start where its parent's end, so the most
/// recent binding of a prefix is found first.
class WFElemStack : public XMemory {
public:
    struct StackElem : public XMemory {
        int fTopPrefix;
        unsigned int fCurrentURI;
        unsigned int fReaderNum;
        unsigned int fElemMaxLength;
        XMLCh* fThisElement;
    };

    explicit WFElemStack(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~WFElemStack();

    XMLSize_t addLevel();
    XMLSize_t addLevel(const XMLCh* const toSet, const unsigned int toSetLen, const unsigned int readerNum);
    const StackElem* popTop();
    const StackElem* topElement() const;
    void setElement(const XMLCh* const toSet, const unsigned int toSetLen, const unsigned int readerNum);
    bool isEmpty() const { return fStackTop == 0; }
    XMLSize_t getLevel() const { return fStackTop; }
    void reset(const unsigned int emptyId, const unsigned int unknownId, const unsigned int xmlId,
               const unsigned int xmlNSId);

    void setCurrentURI(unsigned int uri);
    unsigned int getCurrentURI();

    void addPrefix(const XMLCh* const prefixToAdd, const unsigned int uriId);
    unsigned int mapPrefixToURI(const XMLCh* const prefixToMap, bool& unknown) const;
    unsigned int getPrefixId(const XMLCh* const prefix) const { return fPrefixPool.getId(prefix); }
    const XMLCh* getPrefixForId(unsigned int prefId) const { return fPrefixPool.getValueForId(prefId); }

private:
    WFElemStack(const WFElemStack&) = delete;
    WFElemStack& operator=(const WFElemStack&) = delete;

    void expandMap();
    void expandStack();
    StackElem* top() const;

    unsigned int fEmptyNamespaceId;
    unsigned int fEmptyPoolId;
    int fGlobalNamespaces;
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
    XMLSize_t fMapCapacity;
    PrefMapElem* fMap;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
