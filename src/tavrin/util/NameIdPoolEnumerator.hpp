/*
 * Steps an index through the pointer array of a NameIdPool, from 1 up to the pool's id counter.
 * The pool is read live on each call, so an element added during a walk is still reached. Several
 * enumerators can walk one pool independently because each keeps its own index, but the pool has
 * to outlive them.
 */
#ifndef TAVRIN_UTIL_NAMEIDPOOLENUMERATOR_HPP
#define TAVRIN_UTIL_NAMEIDPOOLENUMERATOR_HPP

#include <tavrin/util/NameIdPool.hpp>
#include <tavrin/util/XMLEnumerator.hpp>
#include <tavrin/util/NullPointerException.hpp>

namespace tavrinc_3_3 {

/// Enumerates a NameIdPool in ascending id order. With adopt true the
/// enumerator deletes the pool when it is itself destroyed; a copy never
/// adopts.
template <class TElem>
class NameIdPoolEnumerator : public XMLEnumerator<TElem>, public XMemory {
public:
    NameIdPoolEnumerator(NameIdPool<TElem>* const toEnum, const bool adopt = false,
                         MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : fAdopted(adopt), fCurIndex(1), fToEnum(toEnum), fMemoryManager(manager) {
        if (!toEnum) ThrowXMLwithMemMgr(NullPointerException, XMLExcepts::NULLPointer, fMemoryManager);
    }

    // The copy resumes at the source's position, not at the start. It takes no ownership, so the
    // pool is not deleted twice.
    NameIdPoolEnumerator(const NameIdPoolEnumerator& toCopy)
        : XMLEnumerator<TElem>(toCopy), XMemory(toCopy), fAdopted(false), fCurIndex(toCopy.fCurIndex),
          fToEnum(toCopy.fToEnum), fMemoryManager(toCopy.fMemoryManager) {}

    NameIdPoolEnumerator& operator=(const NameIdPoolEnumerator& toAssign) {
        if (this == &toAssign) return *this;
        if (fAdopted) delete fToEnum;
        fAdopted = false;
        fCurIndex = toAssign.fCurIndex;
        fToEnum = toAssign.fToEnum;
        fMemoryManager = toAssign.fMemoryManager;
        return *this;
    }

    ~NameIdPoolEnumerator() override {
        if (fAdopted) delete fToEnum;
    }

    // With a counter of 3, indexes 1, 2 and 3 yield elements and 4 ends the walk; a counter of 0
    // ends it at once.
    bool hasMoreElements() const override { return fCurIndex <= fToEnum->fIdCounter; }

    TElem& nextElement() override {
        if (fCurIndex > fToEnum->fIdCounter)
            ThrowXMLwithMemMgr(NoSuchElementException, XMLExcepts::NoMoreElementsEnumerator, fMemoryManager);
        return *fToEnum->fIdPtrs[fCurIndex++];
    }

    void Reset() override { fCurIndex = 1; }

    XMLSize_t size() const override { return fToEnum->fIdCounter; }

private:
    bool fAdopted;
    // Id of the element to return next; slot 0 is never read.
    XMLSize_t fCurIndex;
    NameIdPool<TElem>* fToEnum;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
