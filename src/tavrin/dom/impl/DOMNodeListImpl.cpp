/*
 * Presents a node's children as an indexed list by walking the sibling chain on each call, so
 * nothing is cached and a change to the tree shows at the next call. A list over a null node is
 * empty; one such list is made at library start, shared, and destroyed at shutdown.
 */
#include <tavrin/dom/impl/DOMNodeListImpl.hpp>

#include <tavrin/dom/DOMNode.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLInitializer.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <new>

namespace tavrinc_3_3 {

namespace {
DOMNodeListImpl* gEmptyNodeList = nullptr;
// Used only until the library is initialized; reads nothing.
DOMNodeListImpl gFallbackEmptyList(nullptr);
}  // namespace

DOMNode* DOMNodeListImpl::item(XMLSize_t index) const {
    if (!fNode) return nullptr;
    DOMNode* c = fNode->getFirstChild();
    // An index past the end runs off the chain: with 2 children, item(2) steps twice and returns
    // null.
    for (; c && index > 0; --index) c = c->getNextSibling();
    return c;
}

XMLSize_t DOMNodeListImpl::getLength() const {
    if (!fNode) return 0;
    XMLSize_t count = 0;
    for (DOMNode* c = fNode->getFirstChild(); c; c = c->getNextSibling()) ++count;
    return count;
}

DOMNodeList* DOMNodeListImpl::getEmptyList() { return gEmptyNodeList ? gEmptyNodeList : &gFallbackEmptyList; }

void XMLInitializer::initializeDOMNodeListImpl() {
    void* mem = XMLPlatformUtils::fgMemoryManager->allocate(sizeof(DOMNodeListImpl));
    gEmptyNodeList = ::new (mem) DOMNodeListImpl(nullptr);
}

void XMLInitializer::terminateDOMNodeListImpl() {
    if (!gEmptyNodeList) return;
    // The object was built by placement new, so its destructor must be run by hand before the
    // memory goes back to the manager.
    gEmptyNodeList->~DOMNodeListImpl();
    XMLPlatformUtils::fgMemoryManager->deallocate(gEmptyNodeList);
    gEmptyNodeList = nullptr;
}

}  // namespace tavrinc_3_3
