/*
 * Walks a BaseRefVectorOf by keeping an index into it, without copying any elements.
 * hasMoreElements and nextElement compare that index with the vector's current size, so changes
 * made to the vector during the walk are seen. The vector must therefore outlive the enumerator
 * unless it is adopted.
 */
#ifndef TAVRIN_UTIL_BASEREFVECTORENUMERATOR_HPP
#define TAVRIN_UTIL_BASEREFVECTORENUMERATOR_HPP

#include <tavrin/util/BaseRefVectorOf.hpp>
#include <tavrin/util/XMLEnumerator.hpp>
#include <tavrin/util/NoSuchElementException.hpp>

namespace tavrinc_3_3 {

/// Enumerates a reference vector in ascending index order. With adopt true
/// the enumerator deletes the vector when it is itself destroyed; a copy
/// never adopts.
template <class TElem>
class BaseRefVectorEnumerator : public XMLEnumerator<TElem>, public XMemory {
public:
    BaseRefVectorEnumerator(BaseRefVectorOf<TElem>* const toEnum, const bool adopt = false,
                            MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : fAdopted(adopt), fCurIndex(0), fToEnum(toEnum), fMemoryManager(manager) {}

    // The copy continues from the same position but shares the vector, so adopting as well would
    // delete it twice. It must not be used once an adopting original has destroyed the vector.
    BaseRefVectorEnumerator(const BaseRefVectorEnumerator& toCopy)
        : XMLEnumerator<TElem>(toCopy), XMemory(toCopy), fAdopted(false),
          fCurIndex(toCopy.fCurIndex), fToEnum(toCopy.fToEnum), fMemoryManager(toCopy.fMemoryManager) {}

    BaseRefVectorEnumerator& operator=(const BaseRefVectorEnumerator& toAssign) {
        if (this == &toAssign) return *this;
        // The vector held so far is deleted if adopted, since its pointer is about to be
        // overwritten.
        if (fAdopted) delete fToEnum;
        fAdopted = false;
        fCurIndex = toAssign.fCurIndex;
        fToEnum = toAssign.fToEnum;
        fMemoryManager = toAssign.fMemoryManager;
        return *this;
    }

    ~BaseRefVectorEnumerator() override {
        if (fAdopted) delete fToEnum;
    }

    bool hasMoreElements() const override { return fCurIndex < fToEnum->size(); }

    TElem& nextElement() override {
        if (fCurIndex >= fToEnum->size())
            ThrowXMLwithMemMgr(NoSuchElementException, XMLExcepts::NoMoreElementsEnumerator, fMemoryManager);
        // Returns a reference to the element itself and then advances; ownership stays with the
        // vector.
        return *fToEnum->elementAt(fCurIndex++);
    }

    void Reset() override { fCurIndex = 0; }

    XMLSize_t size() const override { return fToEnum->size(); }

private:
    bool fAdopted;
    XMLSize_t fCurIndex;
    BaseRefVectorOf<TElem>* fToEnum;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
