/*
 * Keeps a growable array of implementation sources behind one mutex and answers feature queries by
 * walking it from newest to oldest. Each public call takes the lock and then makes sure the
 * library's own source is present, which places that source in slot 0. The initializer must run
 * before any of them, because it creates the mutex. The terminator frees the array but leaves the
 * sources themselves alone.
 */
#include <tavrin/dom/DOMImplementationRegistry.hpp>

#include <tavrin/dom/DOMImplementationList.hpp>
#include <tavrin/dom/DOMImplementationSource.hpp>
#include <tavrin/dom/impl/DOMImplementationImpl.hpp>
#include <tavrin/dom/impl/DOMImplementationListImpl.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLInitializer.hpp>
#include <tavrin/util/XMLMutex.hpp>
#include <tavrin/util/XMLMutexLock.hpp>

namespace tavrinc_3_3 {

namespace {
XMLMutex* gDOMImplSrcVectorMutex = nullptr;
DOMImplementationSource** gSources = nullptr;
XMLSize_t gSourceCount = 0;
XMLSize_t gSourceCapacity = 0;

// The caller must hold the mutex. Capacity goes 0, 3, 6, 12: a fourth source finds count 3 equal
// to capacity 3, so six slots are allocated and three pointers are copied.
void addSourceLocked(DOMImplementationSource* source) {
    if (gSourceCount == gSourceCapacity) {
        const XMLSize_t newCap = gSourceCapacity ? gSourceCapacity * 2 : 3;
        DOMImplementationSource** grown = static_cast<DOMImplementationSource**>(
            XMLPlatformUtils::fgMemoryManager->allocate(newCap * sizeof(DOMImplementationSource*)));
        for (XMLSize_t i = 0; i < gSourceCount; ++i) grown[i] = gSources[i];
        if (gSources) XMLPlatformUtils::fgMemoryManager->deallocate(gSources);
        // Switched over only after the copy, so an allocation that throws leaves the old array and
        // count intact.
        gSources = grown;
        gSourceCapacity = newCap;
    }
    gSources[gSourceCount++] = source;
}

// The library's own implementation joins the list on first use.
void ensureDefaultSource() {
    if (gSourceCount == 0) addSourceLocked(DOMImplementationImpl::getDOMImplementationImpl());
}
}  // namespace

void XMLInitializer::initializeDOMImplementationRegistry() {
    gDOMImplSrcVectorMutex = new XMLMutex(XMLPlatformUtils::fgMemoryManager);
    gSources = nullptr;
    gSourceCount = 0;
    gSourceCapacity = 0;
}

void XMLInitializer::terminateDOMImplementationRegistry() {
    if (gSources) XMLPlatformUtils::fgMemoryManager->deallocate(gSources);
    gSources = nullptr;
    gSourceCount = 0;
    gSourceCapacity = 0;
    delete gDOMImplSrcVectorMutex;
    gDOMImplSrcVectorMutex = nullptr;
}

DOMImplementation* DOMImplementationRegistry::getDOMImplementation(const XMLCh* features) {
    XMLMutexLock lock(gDOMImplSrcVectorMutex);
    ensureDefaultSource();
    // The test comes before the decrement, so the unsigned index runs from count - 1 down to 0
    // without wrapping.
    for (XMLSize_t i = gSourceCount; i-- > 0;) {
        if (DOMImplementation* impl = gSources[i]->getDOMImplementation(features)) return impl;
    }
    return nullptr;
}

DOMImplementationList* DOMImplementationRegistry::getDOMImplementationList(const XMLCh* features) {
    DOMImplementationListImpl* list = new DOMImplementationListImpl();
    XMLMutexLock lock(gDOMImplSrcVectorMutex);
    ensureDefaultSource();
    for (XMLSize_t i = gSourceCount; i-- > 0;) {
        DOMImplementationList* part = gSources[i]->getDOMImplementationList(features);
        if (!part) continue;
        for (XMLSize_t j = 0; j < part->getLength(); ++j) list->add(part->item(j));
        part->release();
    }
    return list;
}

void DOMImplementationRegistry::addSource(DOMImplementationSource* source) {
    XMLMutexLock lock(gDOMImplSrcVectorMutex);
    // Done even when the caller's source is the first one added, so the default is still asked
    // last.
    ensureDefaultSource();
    addSourceLocked(source);
}

}  // namespace tavrinc_3_3
