/*
 * Keeps two parallel arrays, leaf names and leaf node types, in which one index describes one
 * leaf. Both arrays come from the object's memory manager and are replaced together by setValues,
 * which the filling constructors also use. The QName objects are only pointed to, so they must
 * outlive this object and any copy of it.
 */
#include <tavrin/validators/common/ContentLeafNameTypeVector.hpp>

#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/MemoryManager.hpp>

namespace tavrinc_3_3 {

ContentLeafNameTypeVector::ContentLeafNameTypeVector(MemoryManager* const manager)
    : fMemoryManager(manager), fLeafNames(nullptr), fLeafTypes(nullptr), fLeafCount(0) {}

ContentLeafNameTypeVector::ContentLeafNameTypeVector(QName** const names,
                                                     ContentSpecNode::NodeTypes* const types,
                                                     const XMLSize_t count, MemoryManager* const manager)
    : fMemoryManager(manager), fLeafNames(nullptr), fLeafTypes(nullptr), fLeafCount(0) {
    setValues(names, types, count);
}

ContentLeafNameTypeVector::ContentLeafNameTypeVector(const ContentLeafNameTypeVector& toCopy)
    : XMemory(toCopy), fMemoryManager(toCopy.fMemoryManager), fLeafNames(nullptr), fLeafTypes(nullptr),
      fLeafCount(0) {
    setValues(toCopy.fLeafNames, toCopy.fLeafTypes, toCopy.fLeafCount);
}

ContentLeafNameTypeVector::~ContentLeafNameTypeVector() { cleanUp(); }

void ContentLeafNameTypeVector::cleanUp() {
    if (fLeafNames) fMemoryManager->deallocate(fLeafNames);
    if (fLeafTypes) fMemoryManager->deallocate(fLeafTypes);
    fLeafNames = nullptr;
    fLeafTypes = nullptr;
    fLeafCount = 0;
}

// Expects both pointers to be null, as cleanUp leaves them. A count of zero allocates nothing, so
// an empty vector has null arrays and the range checks refuse every position.
void ContentLeafNameTypeVector::init(const XMLSize_t count) {
    if (count == 0) return;
    fLeafNames = static_cast<QName**>(fMemoryManager->allocate(count * sizeof(QName*)));
    try {
        fLeafTypes = static_cast<ContentSpecNode::NodeTypes*>(
            fMemoryManager->allocate(count * sizeof(ContentSpecNode::NodeTypes)));
    } catch (...) {
        // If the second array cannot be had, the first is given back and the count stays zero, so
        // the object is left empty.
        fMemoryManager->deallocate(fLeafNames);
        fLeafNames = nullptr;
        throw;
    }
    fLeafCount = count;
}

void ContentLeafNameTypeVector::setValues(QName** const names, ContentSpecNode::NodeTypes* const types,
                                          const XMLSize_t count) {
    // The old arrays are freed before anything is copied, so the arguments must not be this
    // object's own arrays.
    cleanUp();
    init(count);
    for (XMLSize_t i = 0; i < count; ++i) {
        fLeafNames[i] = names[i];
        fLeafTypes[i] = types[i];
    }
}

QName* ContentLeafNameTypeVector::getLeafNameAt(const XMLSize_t pos) const {
    if (pos >= fLeafCount)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexBeyondVectorBounds, fMemoryManager);
    return fLeafNames[pos];
}

ContentSpecNode::NodeTypes ContentLeafNameTypeVector::getLeafTypeAt(const XMLSize_t pos) const {
    if (pos >= fLeafCount)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexBeyondVectorBounds, fMemoryManager);
    return fLeafTypes[pos];
}

}  // namespace tavrinc_3_3
