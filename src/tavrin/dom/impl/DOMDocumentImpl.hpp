#ifndef TAVRIN_DOM_IMPL_DOMDOCUMENTIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMDOCUMENTIMPL_HPP

#include <tavrin/dom/DOMDocument.hpp>
#include <tavrin/dom/DOMMemoryManager.hpp>
#include <tavrin/dom/impl/DOMNodeImpl.hpp>
#include <tavrin/dom/impl/DOMParentNode.hpp>
#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class DOMBuffer;
class DOMDeepNodeListImpl;
class DOMElementImpl;
class DOMEntityReference;
class DOMNodeIDMap;
class DOMRangeImpl;
class MemoryManager;

/// The document: root of the tree, factory of its nodes and the heap every
/// node lives in.
class DOMDocumentImpl : public XMemory, public DOMMemoryManager, public DOMDocument {
public:
    DOMDocumentImpl(DOMImplementation* domImpl, MemoryManager* const manager);
    DOMDocumentImpl(const XMLCh* namespaceURI, const XMLCh* qualifiedName, DOMDocumentType* doctype,
                    DOMImplementation* domImpl, MemoryManager* const manager);
    ~DOMDocumentImpl() override;

    TAVRIN_DOMNODE_FUNCTIONS;

    // ---- DOMDocumentRange ----
    DOMRange* createRange() override;

    // ---- DOMDocument ----
    DOMElement* createElement(const XMLCh* tagName) override;
    DOMDocumentFragment* createDocumentFragment() override;
    DOMText* createTextNode(const XMLCh* data) override;
    DOMComment* createComment(const XMLCh* data) override;
    DOMCDATASection* createCDATASection(const XMLCh* data) override;
    DOMProcessingInstruction* createProcessingInstruction(const XMLCh* target, const XMLCh* data) override;
    DOMAttr* createAttribute(const XMLCh* name) override;
    DOMEntityReference* createEntityReference(const XMLCh* name) override;
    DOMDocumentType* getDoctype() const override;
    DOMImplementation* getImplementation() const override;
    DOMElement* getDocumentElement() const override;
    DOMNodeList* getElementsByTagName(const XMLCh* tagname) const override;
    DOMNode* importNode(const DOMNode* importedNode, bool deep) override;
    DOMElement* createElementNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName) override;
    DOMAttr* createAttributeNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName) override;
    DOMNodeList* getElementsByTagNameNS(const XMLCh* namespaceURI, const XMLCh* localName) const override;
    DOMElement* getElementById(const XMLCh* elementId) const override;
    const XMLCh* getInputEncoding() const override;
    const XMLCh* getXmlEncoding() const override;
    bool getXmlStandalone() const override;
    void setXmlStandalone(bool standalone) override;
    const XMLCh* getXmlVersion() const override;
    void setXmlVersion(const XMLCh* version) override;
    const XMLCh* getDocumentURI() const override;
    void setDocumentURI(const XMLCh* documentURI) override;
    bool getStrictErrorChecking() const override;
    void setStrictErrorChecking(bool strictErrorChecking) override;
    DOMNode* renameNode(DOMNode* n, const XMLCh* namespaceURI, const XMLCh* qualifiedName) override;
    DOMNode* adoptNode(DOMNode* source) override;
    void normalizeDocument() override;
    DOMConfiguration* getDOMConfig() const override;
    DOMEntity* createEntity(const XMLCh* name) override;
    DOMDocumentType* createDocumentType(const XMLCh* name) override;
    DOMDocumentType* createDocumentType(const XMLCh* qName, const XMLCh* publicId,
                                        const XMLCh* systemId) override;
    DOMNotation* createNotation(const XMLCh* name) override;
    DOMElement* createElementNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                                XMLFileLoc lineNum, XMLFileLoc columnNum) override;

    // ---- DOMMemoryManager ----
    XMLSize_t getMemoryAllocationBlockSize() const override { return fHeapAllocSize; }
    void setMemoryAllocationBlockSize(XMLSize_t size) override;
    void* allocate(XMLSize_t amount) override;
    void* allocate(XMLSize_t amount, NodeObjectType type) override;
    void release(DOMNode* object, NodeObjectType type) override;
    XMLCh* cloneString(const XMLCh* src) override;

    /// Frees a separately allocated large object at once; other pointers
    /// are left alone (their memory goes with the heap).
    void release(void* oldBuffer);
    /// Puts node storage on the recycled list of its type.
    void releaseStorage(void* storage, NodeObjectType type);
    const XMLCh* getPooledString(const XMLCh* src);
    const XMLCh* getPooledNString(const XMLCh* src, XMLSize_t n);
    /// The pooled copy of a node name, which must be a valid XML name under
    /// the document's version (else INVALID_CHARACTER_ERR). A pooled name
    /// remembers the answer, so each distinct name is checked once.
    const XMLCh* getPooledName(const XMLCh* name);
    /// The pooled copy when one exists; never adds.
    const XMLCh* findPooledString(const XMLCh* src) const;
    MemoryManager* getMemoryManager() const { return fMemoryManager; }
    /// The live list of a node's children: one list per node address, made
    /// on first request. A list only names its node, so it stays right for
    /// a node later built in the same storage.
    DOMNodeList* getChildNodeList(const DOMNode* node);
    DOMBuffer* popBuffer(XMLSize_t nMinSize);
    void releaseBuffer(DOMBuffer* buffer);
    void deleteHeap();

    // ---- Tree support ----
    static bool isKidOK(const DOMNode* parent, const DOMNode* child);
    /// The same for a child whose type the caller already has.
    static bool isKidOK(const DOMNode* parent, const DOMNode* child, DOMNode::NodeType childType);
    bool isXMLName(const XMLCh* s) const;
    static int indexofQualifiedName(const XMLCh* qName);
    /// Pools a qualified name and its prefix (null without one) and local
    /// part; NAMESPACE_ERR when it is not a well-formed qualified name.
    void poolQualifiedName(const XMLCh* qualifiedName, const XMLCh*& name, const XMLCh*& prefix,
                           const XMLCh*& localName);
    void changed() { ++fChanges; }
    int changes() const { return fChanges; }
    DOMNodeIDMap* getNodeIDMap() const { return fNodeIDMap; }
    /// The identifier map, made with room for the given count on first use.
    DOMNodeIDMap* getOrCreateNodeIDMap(XMLSize_t size = 500);
    DOMNodeList* getDeepNodeList(const DOMNode* rootNode, const XMLCh* tagName);
    DOMNodeList* getDeepNodeList(const DOMNode* rootNode, const XMLCh* namespaceURI, const XMLCh* localName);
    DOMElement* createElementNoCheck(const XMLCh* tagName);
    DOMEntityReference* createEntityReferenceByParser(const XMLCh* name, bool cloneChild = true);
    void setErrorChecking(bool check) { fErrorChecking = check; }
    bool getErrorChecking() const { return fErrorChecking; }
    void setInputEncoding(const XMLCh* actualEncoding);
    void setXmlEncoding(const XMLCh* encoding);
    bool isXML11() const { return fXmlVersion == fgXML11; }

    // ---- Ranges ----
    XMLSize_t getRangeCount() const { return fRangeCount; }
    DOMRangeImpl* getRange(XMLSize_t i) const { return fRanges[i]; }
    void addRange(DOMRangeImpl* range);
    void removeRange(DOMRangeImpl* range);
    /// Tells every range of the document about a change.
    void notifyInserted(DOMNode* node);
    void notifyRemoving(DOMNode* node);
    void notifyText(DOMNode* node, XMLSize_t offset, XMLSize_t removed, XMLSize_t inserted);
    void notifySplit(DOMNode* oldNode, DOMNode* newNode, XMLSize_t offset);

    // ---- User data ----
    void* setUserData(DOMNodeImpl* n, const XMLCh* key, void* data, DOMUserDataHandler* handler);
    void* getUserData(const DOMNodeImpl* n, const XMLCh* key) const;
    void callUserDataHandlers(const DOMNodeImpl* n, DOMUserDataHandler::DOMOperationType operation,
                              const DOMNode* src, DOMNode* dst) const;
    void transferUserData(DOMNodeImpl* n1, DOMNodeImpl* n2);
    /// NODE_DELETED for a node and, below it, every node carrying user data.
    void releaseDocNotifyUserData(DOMNode* object);
    void removeUserData(const DOMNodeImpl* n);

    // ---- Import ----
    DOMNode* importNode(const DOMNode* source, bool deep, bool cloningDoc);

    /// The shared version strings that getXmlVersion returns.
    static const XMLCh fgXML10[];
    static const XMLCh fgXML11[];

    DOMNodeImpl fNode;
    DOMParentNode fParent;

private:
    struct PoolEntry;
    struct ChildListSlot;
    struct UserDataRecord;
    struct DeepListEntry;

    void initialize();
    void* allocateLarge(XMLSize_t amount);
    /// The link holding the pool entry for the string, or the null link
    /// at the end of its bucket where a new entry goes.
    PoolEntry** findPoolLink(const XMLCh* src, XMLSize_t n);
    PoolEntry** findPoolLink(const XMLCh* src, XMLSize_t n, XMLSize_t bucket);
    PoolEntry* addPoolEntry(PoolEntry** link, const XMLCh* src, XMLSize_t n);
    DOMNode* insertChecked(DOMNode* newChild, DOMNode* refChild);
    void checkDocumentRules(DOMNode* newChild, const DOMNode* replacing) const;
    DOMElement* createElementWithDefaults(DOMElementImpl* elem);

    // Heap.
    void* fCurrentBlock;
    char* fFreePtr;
    XMLSize_t fFreeBytesRemaining;
    void* fCurrentSingletonBlock;
    XMLSize_t fHeapAllocSize;
    void* fRecycleNodes[13];
    // Name pool, 257 buckets on the heap.
    PoolEntry** fNameTable;
    const XMLCh* fLastPooled;  // the string the pool returned last
    // Child lists handed out, by node address (open addressing).
    ChildListSlot* fChildLists;
    XMLSize_t fChildListCapacity;
    XMLSize_t fChildListCount;
    // Recycled character buffers.
    DOMBuffer** fRecycleBuffers;
    XMLSize_t fRecycleBufferCount;
    XMLSize_t fRecycleBufferCapacity;
    // User data, 109 buckets of records keyed by node and pooled key.
    UserDataRecord** fUserDataTable;
    XMLSize_t fUserDataCount;
    DOMNodeIDMap* fNodeIDMap;
    DeepListEntry** fNodeListPool;
    DOMRangeImpl** fRanges;
    XMLSize_t fRangeCount;
    XMLSize_t fRangeCapacity;

    DOMDocumentType* fDocType;
    DOMElement* fDocElement;
    const XMLCh* fXmlVersion;
    const XMLCh* fXmlEncoding;
    const XMLCh* fInputEncoding;
    bool fXmlStandalone;
    const XMLCh* fDocumentURI;
    bool fErrorChecking;
    int fChanges;
    DOMImplementation* fDOMImplementation;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

// Node storage from a document heap, recycled by node-object type.
inline void* operator new(std::size_t amount, tavrinc_3_3::DOMDocumentImpl* doc,
                          tavrinc_3_3::DOMMemoryManager::NodeObjectType type) {
    return doc->allocate(amount, type);
}
inline void operator delete(void* ptr, tavrinc_3_3::DOMDocumentImpl* doc,
                            tavrinc_3_3::DOMMemoryManager::NodeObjectType type) {
    doc->releaseStorage(ptr, type);
}
// Other objects on a document heap; their memory goes with the document.
inline void* operator new(std::size_t amount, tavrinc_3_3::DOMDocumentImpl* doc) {
    return doc->allocate(amount);
}
inline void operator delete(void*, tavrinc_3_3::DOMDocumentImpl*) {}

#endif
